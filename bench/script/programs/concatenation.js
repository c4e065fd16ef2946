function roll() {
  var found = 0;
  for (var pass = 0; pass < 30; pass++) {
    var text = "";
    for (var i = 0; i < 3000; i++) {
      var part = "officer" + i + "@" + (i * 7) % 47;
      text = text + "," + part;
    }
    var parts = text.split(",");
    for (var k = 0; k < parts.length; k++) {
      if (parts[k].indexOf("@12") >= 0) found++;
    }
    found += text.indexOf("officer2999") + text.length;
  }
  return found;
}
var result = roll();

function sortArmies() {
  var total = 0;
  for (var pass = 0; pass < 150; pass++) {
    var armies = [];
    for (var i = 0; i < 1000; i++) armies.push({id: i, soldiers: (i * 7919 + pass) % 1000});
    armies.sort(function (a, b) { return a.soldiers - b.soldiers; });
    total += armies[0].soldiers + armies[999].soldiers;
  }
  return total;
}
var result = sortArmies();

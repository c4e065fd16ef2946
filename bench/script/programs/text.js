function report() {
  var total = 0;
  for (var pass = 0; pass < 600; pass++) {
    var lines = [];
    for (var i = 0; i < 500; i++) {
      lines.push('officer ' + i + ': ' + ((i * 7) % 100) + '/' + ((i * 13) % 100));
    }
    total += lines.join('\n').length;
  }
  return total;
}
var result = report();

function makeCounter(step) {
  var count = 0;
  return function () {
    count += step;
    return count;
  };
}
function countAll() {
  var total = 0;
  for (var i = 0; i < 100000; i++) {
    var next = makeCounter(i % 5);
    for (var k = 0; k < 10; k++) total += next();
  }
  return total;
}
var result = countAll();

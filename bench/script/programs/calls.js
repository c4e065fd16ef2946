function add(a, b) {
  return a + b;
}
function square(x) {
  return x * x;
}
function clamp(value, low, high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}
function depth(n) {
  if (n == 0) return 0;
  return 1 + depth(n - 1);
}
function muster() {
  var total = 0;
  for (var i = 0; i < 300000; i++) total = add(total, clamp(square(i % 100), 10, 5000));
  for (var k = 0; k < 3000; k++) total += depth(40);
  return total;
}
var result = muster();

function Army(id, soldiers) {
  this.id = id;
  this.soldiers = soldiers;
}
Army.prototype.strength = function () {
  return this.soldiers * 2 + (this.id % 7);
};
Army.prototype.grow = function (n) {
  this.soldiers = this.soldiers + n;
};
function drill() {
  var armies = [];
  for (var i = 0; i < 100; i++) armies.push(new Army(i, i * 10));
  var total = 0;
  for (var pass = 0; pass < 5000; pass++) {
    for (var k = 0; k < armies.length; k++) {
      var army = armies[k];
      army.grow(1);
      total += army.strength();
    }
  }
  return total;
}
var result = drill();

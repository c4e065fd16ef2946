function sortArmies() {
  var total = 0;
  for (var pass = 0; pass < 100; pass++) {
    var armies = [];
    var soldiers = [];
    for (var i = 0; i < 1000; i++) {
      armies.push({id: i, soldiers: (i * 7919 + pass) % 1000});
      soldiers.push((i * 104729 + pass * 31) % 5000);
    }
    armies.sort(function (a, b) { return a.soldiers - b.soldiers; });
    soldiers.sort(function (a, b) { return b - a; });
    total += armies[0].soldiers + armies[999].soldiers + soldiers[0] - soldiers[999];
  }
  return total;
}
var result = sortArmies();

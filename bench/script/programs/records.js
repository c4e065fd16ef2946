function strength() {
  var officers = [];
  for (var i = 0; i < 1000; i++) {
    officers.push({id: i, cityid: i % 47, wu: i % 100, zhi: (i * 7) % 100, zheng: (i * 13) % 100, soldier: i * 10});
  }
  var total = 0;
  for (var pass = 0; pass < 2000; pass++) {
    for (var k = 0; k < officers.length; k++) {
      var officer = officers[k];
      if (officer.cityid != 12) total += officer.wu + officer.zhi + officer.soldier;
      officer.soldier = officer.soldier + 1;
      officer.zheng += 1;
    }
  }
  return total;
}
var result = strength();

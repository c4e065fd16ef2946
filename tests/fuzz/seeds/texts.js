var t = "", u; for (var i = 0; i < 30; i++) { t = t + "," + i; if (i == 20) u = t; }
var v = u + "x", w = u + "y", o = {}; o[v] = w.indexOf("y"); t += "!";
kept = [t.length, v.split(","), w.lastIndexOf(",1"), o[u + "x"], (t + t).substr(3, 70), (u + v).indexOf("x,")];

var s = " a,b\n".trim().toUpperCase().repeat(2), a = s.split(",", 3).concat([1], s[0]);
a.push(s.substr(1, 2), s.charCodeAt(0), s.lastIndexOf("A")); a.unshift(a.shift()); a.splice(1, 1, a.slice(1, 1));
a.remove(1); a.sort((x, y) => x.length - 1); a.length = 4;
kept = JSON.parse(JSON.stringify({a: a.join("'"), '"': 1 / 3, b: "\\" + 'n"'}, (k, v) => v), function (k, v) { return v; });
kept.n = [String.format("{0,4:F1}{1:00}{{", 1.25, 2), String.fromCharCode(97), parseInt("ff", 16), (9).toString(2),
  Math.round(Math.pow(2, .5), 2), new Number(1) + 1, new Date() - Date(), new Boolean(true).valueOf(), isNaN(Number("1e3"))];

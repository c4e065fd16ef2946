var a = [3, 1, 2], o = {k: 1, 'x y': null}, n = 0x1F;
for (var i = 0; i < 3; i++) { if (i == 1) continue; else n += a[i] * 2 % 5; }
for (k in o) switch (k) { case 0: n--; break; case "k": o.k <<= 1; default: delete o.k; }
while (n > 0 && !(n === 7)) { n = n - 9; try { throw n; } catch (e) { o[e] = typeof e; } }
try { import "lib.js"; import a.b.*; } finally { kept = o + {b: (n | 0) ^ ~2, c: n < 1 ? -n : NaN}; }

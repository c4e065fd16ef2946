function A(x) { this.x = x; function inner(n) { return n < 1 ? __args__ : inner(n - 1); } this.y = inner(2)[0]; }
A.prototype.get = (a, b) => this.x + a;
var f = x => () => { x++; return wait(); }, made = new A(1) {z: 2};
f(1)(); new A(2).get(3); made.get.call(made, 1); A.apply(made, [4]); made.__proto__ = made;
kept = [made instanceof A, eval("f(2)"), new Error("e").dumpStack()];
clearInterval(setInterval(f, 1)); setTimeout(f(3), 0, 1); setTimeout("wait()", 1);
try { missing(); } catch (e) { __stdoutln__(e.message, e.stack[0], e.line); }

function Panel() { this.all = []; this.appendChild = function (child) { this.all.push(child); }; }
template <Object> (title) <Card color=1> this.head = title; <Panel/> </Card>;
kept = <ui:panel w=-2 f=(x => x)> var n = wait(); <Card title="t"></Card> </panel>;

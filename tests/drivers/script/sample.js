setTimeout(function () { console.log("later"); }, 500);
for (var kingdom in ["Wei", "Shu", "Wu"]) console.log(kingdom);

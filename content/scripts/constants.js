// Names for the numbers that the game's objects show. Runs before a story's own scripts.

// An officer's `state`.
var HEROSTATE = { JUNZHU: 0, JUNSHI: 1, YIBAN: 2, XIUXING: 3, ZAIYE: 4, DAIMING: 6, DEAD: 7, YINSHI: 8 };

// The `groupid`, `cityid`, `heroid` or `junshiid` of a record that has none.
var ID_INVALID = 0;

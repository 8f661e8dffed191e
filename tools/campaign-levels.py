#!/usr/bin/env python3
"""Writes the levels of every campaign after the British one into data/levels.json.

The British campaign, the special battles (scene 28, the editor battlefield, survival) and everything else
in the file are kept as they are; each later campaign's block of defaults and its levels are made here
from one table per campaign: its armies, its front (ground and weather), the battles in order with what
each is about, the day its units join, and how hard it starts and ends. The difficulty of a level is one
number from 0 to 1 that sets the length of the field, the trenches, the funds, the defenders and the
enemy's waves, so that the curve runs smoothly within a campaign and each campaign starts where the one
before it stood. Run it from the repository root after changing the tables, then look at the result with
the automatic player:

    python3 tools/campaign-levels.py
    build/release/firestep --headless --autoplay greedy --campaign French
"""
import json
import math
import os
import sys

# Map types and weather by their numbers in the level data.
MUD, GRASS, SNOW, DESERT = 0, 1, 2, 3
SUNNY, RAIN, SANDSTORM, SNOWSTORM, SNOWFALL = 0, 1, 2, 3, 4

# The button list every campaign block starts from: kind, name, operation, squad.
BUTTONS = [
    (0, "Rifleman", "SpawnUnit", 3),
    (1, "Assault", "SpawnUnit", 3),
    (2, "Machinegunner", "SpawnUnit", 1),
    (3, "Special", "SpawnEliteUnit", 1),
    (4, "Tank", "SpawnTankUnit", 1),
    (5, "Artillery", "SpawnArtilleryStrike", None),
    (6, "Gas", "SpawnGasAttack", None),
]
KIND_WORD = {0: "Rifleman", 1: "Assault", 2: "Machinegunner", 4: "Tank", 5: "Artillery", 6: "Gas"}

# What the announcement of each unit says; the assault troops by the way their army fights.
ANNOUNCE = {
    "grenades": "Assault troops join you! They rush the enemy line and throw grenades.",
    "melee": "Assault troops join you! They charge the enemy line with cold steel.",
    2: "Machine gunners join you! They hold a trench against whole waves.",
    "sniper": "Snipers join you! They pick off the enemy from far away.",
    "mortar": "Mortar teams join you! They shell enemy trenches from behind your line.",
    "flamethrower": "Flamethrower troops join you! They burn the enemy out of his trench.",
    4: "Tanks join you! Armour rolls over wire and shrugs off rifle fire.",
    5: "Artillery joins you! Tap the button, then the target: five shells fall there.",
    6: "Gas joins you! Tap the button, then the target: the cloud harms every enemy in it.",
}
WHAT_JOINS = {1: "assault troops", 2: "machine gunners", 4: "tanks", 5: "artillery", 6: "gas",
              "sniper": "snipers", "mortar": "mortar teams", "flamethrower": "flamethrower troops"}

# Campaigns in the order they open. player/enemy: art ids of the armies (data/units.json); assault and
# special: what the player's army fields; key: the country word of the announcement keys; joins: the level
# (0-based) at which each unit kind is first for sale (and announced); start/end: the difficulty of the first
# and the last level; tanks: the level from which the enemy sends armour.
CAMPAIGNS = [
    {
        "name": "German", "first": 35, "player": "german", "enemy": "british", "key": "Germany",
        "assault": "grenades", "special": "flamethrower",
        "prices": {0: 30, 1: 40, 2: 45, 3: 60, 4: 150, 5: 100, 6: 150},
        "joins": {1: 2, 2: 4, 5: 6, 3: 9, 6: 11, 4: 16}, "start": 0.05, "end": 0.62, "tanks": 20,
        "why": "Fought as the German army against the British Expeditionary Force, from the frontier battles "
               "of 1914 to the spring offensive of 1918: the other side of the wire of the British campaign. "
               "Storm troops with stick grenades and the Flammenwerfer are its own weapons.",
        "battles": [
            ("Mons", GRASS, SUNNY, "The canal line of August 1914: riflemen alone against a thin, well-aimed defence."),
            ("Le Cateau", GRASS, SUNNY, "The pursuit: the British stand and fight; a second small trench to rush."),
            ("Marne", GRASS, SUNNY, "Storm troops join: their grenades clear a trench that rifles only pin."),
            ("Aisne", MUD, RAIN, "The race digs in: the first muddy line held by a full squad."),
            ("Langemarck", MUD, RAIN, "Machine gunners join to hold what the volunteers win at Ypres."),
            ("Messines 1914", MUD, SUNNY, "Counter-attacks come early: hold the first trench, then push."),
            ("Neuve Chapelle", MUD, SUNNY, "Artillery joins: shell the trench the British took before retaking it."),
            ("Second Ypres", MUD, SUNNY, "Two trenches to cross under the enemy's assault troops."),
            ("Aubers Ridge", MUD, RAIN, "The British come on in numbers: machine guns first, then the advance."),
            ("Hooge", MUD, SUNNY, "Flamethrowers join, where they were first used: burn out a thickly held line."),
            ("Loos", MUD, SUNNY, "A long front of chalk and slag heaps; every kind of enemy now fights."),
            ("Hohenzollern Redoubt", MUD, RAIN, "Gas joins: a redoubt packed with defenders opens to a cloud."),
            ("The Bluff", MUD, SNOWFALL, "Winter fighting for a spoil heap: the enemy's guns shell crowded trenches."),
            ("St Eloi", MUD, RAIN, "Mine craters and close quarters: flame and grenades against a deep line."),
            ("Mount Sorrel", GRASS, SUNNY, "The enemy counter-attacks at once: keep a reserve in every trench."),
            ("Somme", GRASS, SUNNY, "The great British attack: break its waves, then walk into theirs."),
            ("Thiepval", GRASS, RAIN, "Your first tanks, the A7V, against the fortress village's garrison."),
            ("Flers", MUD, RAIN, "British tanks at last: a strong line and armour on both sides."),
            ("Arras", SNOW, SNOWSTORM, "A snowstorm over the Scarpe: three trenches, every one held."),
            ("Messines 1917", MUD, SUNNY, "After the great mines: a shaken line that the enemy reinforces fast."),
            ("Passchendaele", MUD, RAIN, "The mud of Flanders and the enemy's armour: the longest slog."),
            ("Cambrai", GRASS, SUNNY, "The enemy's tank attack, then yours: funds to match a counter-stroke."),
            ("St Quentin", MUD, SUNNY, "The spring offensive: storm troops in large waves through the fog."),
            ("Lys", MUD, RAIN, "The offensive goes on: four trenches and no rest between them."),
            ("Kemmel", GRASS, SUNNY, "The last great push: the hardest line of the war from the German side."),
        ],
    },
    {
        "name": "French", "first": 62, "player": "french", "enemy": "german", "key": "France",
        "assault": "grenades", "special": "mortar",
        "prices": {0: 30, 1: 35, 2: 40, 3: 60, 4: 150, 5: 100, 6: 150},
        "joins": {1: 1, 2: 3, 5: 5, 3: 9, 6: 11, 4: 14}, "start": 0.08, "end": 0.64, "tanks": 18,
        "why": "Fought as the French army against the German army from the frontiers to the last offensive. "
               "The trench mortar is its special weapon; a mortar team that reaches the far end wins as "
               "well as a rifleman.",
        "battles": [
            ("Lorraine", GRASS, SUNNY, "Red trousers in the open: riflemen against a small German line."),
            ("Charleroi", GRASS, SUNNY, "Assault troops join to clear the first trench with grenades."),
            ("Marne", GRASS, SUNNY, "The turn of the tide: hold, then push through two trenches."),
            ("Aisne", MUD, RAIN, "Machine gunners join on the heights above the river."),
            ("Artois", MUD, SUNNY, "Vimy ridge: the enemy counter-attacks before you are dug in."),
            ("Vauquois", GRASS, SUNNY, "Artillery joins: shell the hilltop village before the assault."),
            ("Les Eparges", MUD, RAIN, "A ridge of mud and mines: mortars open what rifles cannot."),
            ("Champagne", GRASS, SUNNY, "The great offensive's barrage, then a long walk over open chalk."),
            ("Hartmannswillerkopf", SNOW, SNOWFALL, "The mountain in the Vosges: snow and a deep line."),
            ("Verdun", MUD, SUNNY, "Mortar teams join to shell the German storm troops from out of their reach.",
             # The field of the fire-support scenario (docs/scenarios/fire_support.txt), kept as it was.
             {"length": 47.5, "trenches": [{"x": -3.0, "owner": "player"}, {"x": 8.8, "owner": "forward"},
                                           {"x": 20.7, "owner": "forward"},
                                           {"x": 32.5, "owner": "enemy", "enemiesInTrenchBeforeAttack": 7}],
              "enemies": [{"kind": 0, "x": 31.2, "y": 0.6}, {"kind": 0, "x": 32.07, "y": -0.4},
                          {"kind": 0, "x": 32.93, "y": -1.5}, {"kind": 0, "x": 33.8, "y": 0.1},
                          {"kind": 2, "x": 32.9, "y": -0.7}]}),
            ("Douaumont", MUD, SUNNY, "The fort's garrison is thick and the waves are many."),
            ("Mort-Homme", MUD, RAIN, "Gas joins on the hill of the dead man: hold under shellfire, then take it back."),
            ("Fort Vaux", MUD, SUNNY, "A besieged fort: the enemy's guns shell every crowded trench."),
            ("Fleury", MUD, RAIN, "The village taken and lost again and again: keep a reserve."),
            ("Somme", GRASS, SUNNY, "Tanks join: the Schneider against a strong line south of the river."),
            ("Douaumont retaken", MUD, SNOWFALL, "The autumn counter-stroke: a strong purse against a strong line."),
            ("Chemin des Dames", GRASS, RAIN, "The Nivelle offensive: the ridge is held by every kind of enemy."),
            ("Craonne", GRASS, SUNNY, "The plateau again, with three trenches to cross."),
            ("Malmaison", MUD, SUNNY, "A limited attack done right: enemy armour now meets yours."),
            ("Matz", GRASS, SUNNY, "The German offensive of 1918: storm troops in large waves."),
            ("Reims", GRASS, RAIN, "Hold the city's line against the last German push."),
            ("Second Marne", GRASS, SUNNY, "The counter-stroke with Renault tanks: spend big early."),
            ("Soissons", GRASS, SUNNY, "Four trenches across the plateau; the enemy's reserves come fast."),
            ("Montdidier", MUD, RAIN, "The advance goes on: every trench taken must be held."),
            ("Champagne 1918", MUD, SUNNY, "The last great battle of the French army: the hardest line."),
        ],
    },
    {
        "name": "Russian", "first": 90, "player": "russian", "enemy": "german", "key": "Russia",
        "assault": "melee", "special": "flamethrower",
        "prices": {0: 25, 1: 40, 2: 50, 3: 55, 4: 140, 5: 100, 6: 150},
        "joins": {1: 1, 2: 3, 5: 5, 3: 7, 6: 10, 4: 14}, "start": 0.11, "end": 0.66, "tanks": 19,
        "why": "Fought as the Russian Imperial army against the German army in East Prussia, Poland and the "
               "Baltic. Cheap, numerous riflemen, the bayonet charge and the assault engineers' "
               "flamethrowers; a flamethrower soldier who reaches the far end wins too.",
        "battles": [
            ("Stalluponen", GRASS, SUNNY, "The first clash on the frontier: riflemen in numbers."),
            ("Gumbinnen", GRASS, SUNNY, "The bayonet charge joins: cold steel against a small line."),
            ("Tannenberg", GRASS, SUNNY, "Encircled in the forests: the enemy comes at you first."),
            ("Masurian Lakes", MUD, RAIN, "Machine gunners join to hold between the lakes."),
            ("Vistula", GRASS, SUNNY, "The march on Warsaw: two trenches and the first enemy reserves."),
            ("Lodz", SNOW, SNOWFALL, "Artillery joins: a winter city held by a full garrison."),
            ("Bolimov", SNOW, SNOWSTORM, "The first gas of the east falls on your line: hold, then push."),
            ("Przasnysz", SNOW, SNOWFALL, "Flamethrower troops join to burn out a village strongpoint."),
            ("Second Masurian Lakes", SNOW, SNOWSTORM, "A winter battle in the forest: every kind of enemy."),
            ("Narew", GRASS, RAIN, "The river line: the enemy's guns now shell crowded trenches."),
            ("Kovno", GRASS, SUNNY, "Gas joins; the fortress line is held by machine guns."),
            ("Vilna", GRASS, SUNNY, "The great retreat turns to fight: a strong counter-attack."),
            ("Lake Naroch", SNOW, SNOWFALL, "The spring offensive in melting snow: a deep, thick line."),
            ("Baranovichi", MUD, RAIN, "Three trenches of wire and mud under constant waves."),
            ("Smorgon", MUD, SUNNY, "Tanks join: the armoured car against a gas-soaked line."),
            ("Stokhod", MUD, RAIN, "The marshes of the river: hold every trench you take."),
            ("Kowel", GRASS, SUNNY, "The Guard attacks: big funds against the enemy's reserves."),
            ("Riga", SNOW, SNOWFALL, "The winter front on the Daugava: a long line to cross."),
            ("Mitau", SNOW, SNOWSTORM, "The Christmas battle in a snowstorm: three trenches, all held."),
            ("Jakobstadt", GRASS, SUNNY, "The enemy's armour joins his waves: machine guns and flame."),
            ("Dvinsk", MUD, RAIN, "The bridgehead: the enemy's storm troops strike your line first."),
            ("Kerensky offensive", GRASS, SUNNY, "The last offensive of the old army: spend big and early."),
            ("Jugla", GRASS, SUNNY, "The enemy crosses the river: four trenches to hold and retake."),
            ("Oesel", MUD, RAIN, "The islands of the Baltic: every trench taken must be held."),
            ("Riga 1917", SNOW, SNOWSTORM, "The storm troops' new tactics against your hardest line."),
        ],
    },
    {
        "name": "Ottoman", "first": 120, "player": "ottoman", "enemy": "british", "key": "OttomanEmpire",
        "assault": "melee", "special": "flamethrower",
        "prices": {0: 25, 1: 40, 2: 50, 3: 55, 4: 140, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 5: 4, 3: 6, 6: 9, 4: 13}, "start": 0.14, "end": 0.68, "tanks": 17,
        "why": "Fought as the Ottoman army against the British Empire at Gallipoli, in Mesopotamia and in "
               "Palestine: scrub and desert, heat and sandstorms. Its assault troops charge with the "
               "bayonet; on the player's side it fields the flamethrower detachments of its German allies.",
        "battles": [
            ("Basra", DESERT, SUNNY, "The first landing on the Shatt al-Arab: riflemen against a beachhead."),
            ("Shaiba", DESERT, SANDSTORM, "The bayonet charge joins in a sandstorm."),
            ("Ari Burnu", GRASS, SUNNY, "Machine gunners join on the cliffs above the landing beach."),
            ("Seddulbahir", GRASS, SUNNY, "The beach at the cape: the enemy attacks before you are ready."),
            ("Krithia", GRASS, SUNNY, "Artillery joins: shell the trenches below the village."),
            ("Gully Ravine", GRASS, SUNNY, "A ravine held by every kind of enemy: two trenches to take."),
            ("Chunuk Bair", GRASS, SUNNY, "Flamethrower troops join: burn the enemy off the summit."),
            ("Suvla", GRASS, SUNNY, "The new landing: strike before the enemy's reserves arrive."),
            ("Hill 60", GRASS, SUNNY, "The last fight on the peninsula: enemy guns shell crowded trenches."),
            ("Ctesiphon", DESERT, SUNNY, "Gas joins before the arch of Ctesiphon: a thickly held line."),
            ("Kut", DESERT, SANDSTORM, "The siege in a sandstorm: hold the ring against the relief."),
            ("Dujaila", DESERT, SUNNY, "The relief force attacks the redoubt: break it, then push."),
            ("Sannaiyat", DESERT, RAIN, "Floods and mud on the Tigris: three trenches in the rain."),
            ("Romani", DESERT, SUNNY, "Tanks join: across the Sinai sand towards the canal."),
            ("Magdhaba", DESERT, SANDSTORM, "The desert post: big funds and a fast enemy."),
            ("Rafa", DESERT, SUNNY, "The frontier redoubts, held by machine guns."),
            ("First Gaza", DESERT, SUNNY, "The enemy attacks the city: hold every trench of the line."),
            ("Second Gaza", DESERT, SUNNY, "The enemy brings tanks and gas: armour on both sides."),
            ("Beersheba", DESERT, SANDSTORM, "The wells of Beersheba in a sandstorm: a long line."),
            ("Third Gaza", DESERT, SUNNY, "The great offensive: waves of every kind strike your line first."),
            ("Jerusalem", DESERT, RAIN, "Winter rain in the hills before the city: hold, then strike."),
            ("Jericho", DESERT, SUNNY, "Down to the Jordan: four trenches under the sun."),
            ("Es Salt", DESERT, RAIN, "The raids across the Jordan: the enemy's reserves come fast."),
            ("Megiddo", DESERT, SUNNY, "The enemy's last offensive: the hardest waves of the desert war."),
            ("Sharqat", DESERT, SANDSTORM, "The last battle on the Tigris, in a sandstorm, against every weapon."),
        ],
    },
    {
        "name": "AustriaHungary", "first": 146, "player": "austrian", "enemy": "russian",
        "key": "AustriaHungary", "assault": "grenades", "special": "mortar",
        "prices": {0: 30, 1: 40, 2: 45, 3: 60, 4: 150, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 4, 5: 5, 6: 8, 4: 12}, "start": 0.17, "end": 0.7, "tanks": 16,
        "why": "Fought as the Austro-Hungarian army against the Russian army in Galicia, the Carpathians and "
               "Volhynia. Sturmtruppen trained in the German manner and the Skoda mortars; the Russian "
               "enemy charges with the bayonet and burns trenches out with flamethrowers.",
        "battles": [
            ("Krasnik", GRASS, SUNNY, "The first victory of the war in the east: riflemen against a screen."),
            ("Komarow", GRASS, SUNNY, "Sturmtruppen join: grenades against a Russian trench."),
            ("Gnila Lipa", GRASS, RAIN, "Machine gunners join as the Russian masses come on."),
            ("Lemberg", GRASS, SUNNY, "The city is lost: hold the line before it, then strike back."),
            ("Rawa Ruska", MUD, RAIN, "Mortar teams join, shelling a line that rifles cannot reach."),
            ("Przemysl", MUD, SUNNY, "Artillery joins: break the siege ring around the fortress."),
            ("Limanowa", SNOW, SNOWFALL, "Winter in the hills: the Russians attack first and in numbers."),
            ("Uzsok Pass", SNOW, SNOWSTORM, "A snowstorm in the Carpathians: two trenches, every one held."),
            ("Dukla Pass", SNOW, SNOWFALL, "Gas joins on the pass: a thick garrison and steady waves."),
            ("Gorlice", GRASS, SUNNY, "The breakthrough: a great barrage, then a long advance."),
            ("San", GRASS, RAIN, "The river crossing: the enemy's guns now shell crowded trenches."),
            ("Przemysl retaken", MUD, SUNNY, "The fortress again: the enemy's flamethrowers defend it."),
            ("Lemberg 1915", GRASS, SUNNY, "Tanks join: armoured cars roll into the city's last line."),
            ("Rovno", MUD, RAIN, "The autumn offensive in the mud: three trenches."),
            ("Strypa", SNOW, SNOWFALL, "The New Year battle on the river: hold against every kind of enemy."),
            ("Okna", SNOW, SNOWSTORM, "A winter assault on the Bessarabian front in a snowstorm."),
            ("Lutsk", GRASS, SUNNY, "The Brusilov offensive breaks on your line: machine guns or nothing."),
            ("Kowel", MUD, RAIN, "The marshes of the Stokhod: the enemy's armour joins the waves."),
            ("Brody", GRASS, SUNNY, "The counter-attack: strong funds against a strong line."),
            ("Halicz", GRASS, SUNNY, "Four trenches on the Dniester: hold every one you take."),
            ("Zborov", GRASS, RAIN, "The Kerensky offensive strikes first: storm waves and armour."),
            ("Tarnopol", GRASS, SUNNY, "The counter-stroke of 1917: spend big before the reserves arrive."),
            ("Czernowitz", MUD, RAIN, "Bukovina retaken: the longest line of the eastern war."),
            ("Husiatyn", SNOW, SNOWFALL, "The last fight of the winter on the Zbruch."),
            ("Kamenets", SNOW, SNOWSTORM, "The last battle of the eastern front: the hardest line."),
        ],
    },
    {
        "name": "USA", "first": 226, "player": "american", "enemy": "german", "key": "USA",
        "assault": "grenades", "special": "sniper",
        "prices": {0: 35, 1: 45, 2: 45, 3: 55, 4: 160, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 3, 5: 5, 6: 7, 4: 10}, "start": 0.2, "end": 0.72, "tanks": 15,
        "why": "Fought as the American Expeditionary Forces against the German army in 1918: fresh divisions "
               "that learn fast. Dearer riflemen who shoot well, marksmen as the special unit, and Renault "
               "tanks of their own from the autumn.",
        "battles": [
            ("Chemin des Dames sector", MUD, RAIN, "The first American trench: riflemen learn the line."),
            ("Seicheprey", MUD, RAIN, "Assault troops join: a German raid to throw back."),
            ("Cantigny", GRASS, SUNNY, "Machine gunners join for the first American attack."),
            ("Belleau Wood", GRASS, SUNNY, "Snipers join: the marines cross the wheat field into the wood."),
            ("Bouresches", GRASS, SUNNY, "The village beside the wood: the enemy counter-attacks at once."),
            ("Vaux", GRASS, SUNNY, "Artillery joins: a methodical attack on a fortified village."),
            ("Chateau-Thierry", GRASS, RAIN, "The Marne bridges: hold against the German offensive."),
            ("Second Marne", GRASS, SUNNY, "Gas joins: the Rock of the Marne turns to attack."),
            ("Soissons", GRASS, SUNNY, "The counter-stroke: two trenches and the enemy's reserves."),
            ("Fismes", MUD, RAIN, "The river Vesle: the enemy's guns shell crowded trenches."),
            ("Juvigny", MUD, SUNNY, "Tanks join: the Renault against a stubborn plateau."),
            ("Saint-Mihiel", MUD, RAIN, "The salient: a big purse for the first American offensive."),
            ("Montsec", GRASS, SUNNY, "The hill that watches the plain: three trenches and machine guns."),
            ("Meuse-Argonne", MUD, RAIN, "The great offensive opens: every kind of enemy in a deep line."),
            ("Montfaucon", MUD, SUNNY, "The hill of the falcon: the enemy attacks before you dig in."),
            ("Exermont", MUD, RAIN, "The Argonne forest: enemy armour joins the waves."),
            ("Blanc Mont", GRASS, SUNNY, "The ridge in Champagne: a long line against strong waves."),
            ("St Etienne", GRASS, SUNNY, "The village below the ridge: hold every trench you take."),
            ("Romagne", MUD, RAIN, "The Kriemhilde line: four trenches and no rest."),
            ("Cunel", MUD, SUNNY, "The heights of Cunel: storm waves strike your line first."),
            ("Bantheville", MUD, RAIN, "The wood of Bantheville in the autumn rain."),
            ("Grandpre", GRASS, SUNNY, "The gap through the Argonne: spend big before the reserves arrive."),
            ("Buzancy", GRASS, SUNNY, "The breakout: the enemy throws in everything he has."),
            ("Meuse crossing", MUD, RAIN, "Across the river under fire: the longest line."),
            ("Sedan", MUD, SUNNY, "The last battle before the armistice: the hardest line of 1918."),
        ],
    },
    {
        "name": "Italy", "first": 251, "player": "italian", "enemy": "austrian", "key": "Italy",
        "assault": "melee", "special": "sniper",
        "prices": {0: 30, 1: 40, 2: 50, 3: 60, 4: 150, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 3, 5: 4, 6: 7, 4: 10}, "start": 0.23, "end": 0.74, "tanks": 14,
        "why": "Fought as the Italian army against the Austro-Hungarian army on the Isonzo, the Carso and the "
               "Alps, from the first battle to Vittorio Veneto. The Arditi storm with the dagger; Alpine "
               "marksmen are the special unit. Rock, snow and rain.",
        "battles": [
            ("First Isonzo", GRASS, SUNNY, "The first attack across the river: riflemen against the heights."),
            ("Second Isonzo", GRASS, SUNNY, "The Arditi join: daggers against a trench in the rocks."),
            ("Monte San Michele", MUD, RAIN, "Machine gunners join on the bare hill of the Carso."),
            ("Monte Nero", SNOW, SNOWFALL, "Alpine marksmen join on the snowy summit."),
            ("Third Isonzo", MUD, RAIN, "Artillery joins: break a line of stone and wire."),
            ("Fourth Isonzo", MUD, SNOWFALL, "A winter attack: the enemy comes at your trench first."),
            ("Asiago", SNOW, SNOWSTORM, "The Punitive Expedition falls from the mountains in a snowstorm."),
            ("Gorizia", GRASS, SUNNY, "Gas joins: the bridgehead of Gorizia, thickly held."),
            ("Seventh Isonzo", MUD, RAIN, "The Carso again: the enemy's guns shell crowded trenches."),
            ("Eighth Isonzo", MUD, SUNNY, "Two lines of rock: every kind of enemy holds them."),
            ("Pasubio", SNOW, SNOWFALL, "Tanks join: the Fiat on the mountain road."),
            ("Ortigara", SNOW, SNOWSTORM, "The Alpini's mountain in a snowstorm: three trenches."),
            ("Tenth Isonzo", MUD, RAIN, "The Hermada: a deep line under constant waves."),
            ("Bainsizza", GRASS, SUNNY, "The plateau taken at last: a big purse for the attack."),
            ("Caporetto", MUD, RAIN, "The enemy's great breakthrough: storm troops strike your line first."),
            ("Tagliamento", GRASS, RAIN, "The retreat turns to fight at the river."),
            ("Monte Grappa", SNOW, SNOWFALL, "The last mountain before the plain: hold every trench."),
            ("Piave", MUD, RAIN, "The river line of winter: enemy armour joins his waves."),
            ("Col del Rosso", SNOW, SNOWSTORM, "The Three Mountains in a snowstorm: a long line."),
            ("Solstice", GRASS, SUNNY, "The enemy's last offensive across the Piave: hold, then strike."),
            ("Montello", GRASS, SUNNY, "The wooded hill: four trenches, every one held."),
            ("Grave di Papadopoli", MUD, RAIN, "The islands of the Piave: spend big before the reserves arrive."),
            ("Vittorio Veneto", GRASS, SUNNY, "The final offensive: the enemy throws in everything he has."),
            ("Trento", SNOW, SNOWFALL, "Into the mountains of Trentino: the longest line."),
            ("Trieste", MUD, RAIN, "The last battle of the Italian war: the hardest line."),
        ],
    },
    {
        "name": "RedArmy", "first": 175, "player": "redarmy", "enemy": "whitearmy", "key": "RedArmy",
        "assault": "grenades", "special": "sniper",
        "prices": {0: 25, 1: 40, 2: 50, 3: 55, 4: 140, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 3, 5: 4, 6: 6, 4: 9}, "start": 0.26, "end": 0.76, "tanks": 12,
        "why": "Fought as the Red Army against the White armies of the civil war, from the Volga to the "
               "Crimea: steppe, snow and towns. Cheap riflemen and grenade-throwing assault groups; the "
               "Whites charge in close order with the bayonet and bring British tanks.",
        "battles": [
            ("Kazan", GRASS, SUNNY, "The Volga town retaken: riflemen against a line of officers."),
            ("Sviyazhsk", GRASS, SUNNY, "Assault groups join: grenades against the White trench."),
            ("Simbirsk", GRASS, RAIN, "Machine gunners join on the river bluffs."),
            ("Tsaritsyn", GRASS, SUNNY, "Marksmen join: the city on the Volga is held by every kind."),
            ("Samara", SNOW, SNOWFALL, "Artillery joins: a winter line before the city."),
            ("Perm", SNOW, SNOWSTORM, "The Whites attack first in a snowstorm: hold, then push."),
            ("Ufa", GRASS, SUNNY, "Gas joins: cross the river under fire."),
            ("Chelyabinsk", GRASS, SUNNY, "The Urals: the enemy's guns shell crowded trenches."),
            ("Orel", MUD, RAIN, "The White march on Moscow breaks on your line."),
            ("Kromy", MUD, RAIN, "Tanks join: the counter-attack south of Orel."),
            ("Voronezh", SNOW, SNOWFALL, "The cavalry raid and the line behind it: three trenches."),
            ("Kastornoye", SNOW, SNOWSTORM, "A railway junction in a snowstorm; White tanks join the waves."),
            ("Pulkovo", SNOW, SNOWFALL, "The heights before Petrograd: hold every trench you take."),
            ("Kharkov", SNOW, SNOWFALL, "A winter city: a strong purse against a strong line."),
            ("Omsk", SNOW, SNOWSTORM, "The capital of the Whites in Siberia, in a snowstorm."),
            ("Rostov", SNOW, SNOWFALL, "The Don crossed on the ice: the Whites strike first."),
            ("Yegorlykskaya", GRASS, SUNNY, "The great cavalry battle on the steppe: four trenches."),
            ("Novorossiysk", GRASS, RAIN, "The port of the evacuation: the enemy throws in everything."),
            ("Kakhovka", GRASS, SUNNY, "The bridgehead on the Dnieper: hold against White armour."),
            ("Nikopol", GRASS, SUNNY, "The steppe of Taurida: spend big before the reserves arrive."),
            ("Chongar", SNOW, SNOWFALL, "The bridges to the Crimea under fire."),
            ("Sivash", MUD, SNOWFALL, "Across the rotten sea by night: the longest line."),
            ("Perekop", SNOW, SNOWSTORM, "The Turkish Wall in a snowstorm: a line of every weapon."),
            ("Yushun", SNOW, SNOWFALL, "The last line before the Crimea."),
            ("Volochayevka", SNOW, SNOWSTORM, "The last battle of the civil war, in the frozen east: the hardest line."),
        ],
    },
    {
        "name": "WhiteArmy", "first": 201, "player": "whitearmy", "enemy": "redarmy", "key": "WhiteArmy",
        "assault": "melee", "special": "sniper",
        "prices": {0: 25, 1: 40, 2: 50, 3: 55, 4: 140, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 3, 5: 4, 6: 6, 4: 8}, "start": 0.29, "end": 0.78, "tanks": 11,
        "why": "Fought as the Volunteer Army and the White armies against the Red Army, from the Ice March to "
               "the evacuation of the Crimea: the last campaign to open, and the hardest. The officer "
               "regiments charge with the bayonet; the Mark V tanks come from the British.",
        "battles": [
            ("Ice March", SNOW, SNOWSTORM, "The Volunteer Army's march through the snow: riflemen only."),
            ("Yekaterinodar", GRASS, RAIN, "The officers' bayonet charge joins against the Kuban capital."),
            ("Belaya Glina", GRASS, SUNNY, "Machine gunners join on the open steppe."),
            ("Second Kuban", GRASS, SUNNY, "Marksmen join: the Reds hold the station with every kind."),
            ("Stavropol", GRASS, RAIN, "Artillery joins: the city's trenches before the shelling."),
            ("Armavir", GRASS, SUNNY, "The Reds attack first: hold, then push."),
            ("Tsaritsyn", GRASS, SUNNY, "Gas joins: the city on the Volga, thickly held."),
            ("Kharkov", GRASS, SUNNY, "The Reds' guns shell crowded trenches on the way north."),
            ("Kursk", GRASS, RAIN, "Tanks join: the Mark V leads the march on Moscow."),
            ("Orel", MUD, RAIN, "The furthest point of the march: three trenches held by every kind."),
            ("Perm", SNOW, SNOWFALL, "The Siberian army takes the city in winter."),
            ("Ufa", GRASS, SUNNY, "Kolchak's spring offensive: Red armour joins the waves."),
            ("Tobol", GRASS, RAIN, "The counter-offensive across the river: hold every trench."),
            ("Gatchina", SNOW, SNOWFALL, "Yudenich's march on Petrograd: a strong purse, a strong line."),
            ("Pulkovo", SNOW, SNOWSTORM, "The heights before Petrograd in a snowstorm."),
            ("Novocherkassk", SNOW, SNOWFALL, "The Don capital: the Reds strike first in large waves."),
            ("Bataysk", MUD, RAIN, "The marshes before Rostov: four trenches."),
            ("Great Siberian Ice March", SNOW, SNOWSTORM, "The retreat across Lake Baikal: hold the rearguard."),
            ("Melitopol", GRASS, SUNNY, "Wrangel breaks out of the Crimea: spend big early."),
            ("Kakhovka", GRASS, SUNNY, "The Red bridgehead on the Dnieper: armour against armour."),
            ("Taurida", GRASS, SUNNY, "The steppe battle: the Reds throw in everything."),
            ("Chongar", SNOW, SNOWFALL, "Hold the bridges to the Crimea."),
            ("Perekop", SNOW, SNOWSTORM, "Defend the Turkish Wall against the whole Red Army."),
            ("Yushun", SNOW, SNOWFALL, "The last line before the evacuation: the hardest battle of the game."),
        ],
    },
    {
        "name": "Christmas", "first": 280, "player": "british", "enemy": "german", "key": "Britian",
        "assault": "grenades", "special": "sniper",
        "prices": {0: 30, 1: 40, 2: 45, 3: 55, 4: 150, 5: 100, 6: 150},
        "joins": {1: 1, 2: 2, 3: 4, 5: 6}, "start": 0.04, "end": 0.45, "tanks": None,
        "why": "The winters of the Western Front, fought as the British army against the German army in the "
               "snow: a short campaign open from the start, gentler than the national ones, with no gas "
               "and no tanks.",
        "battles": [
            ("Christmas Truce", SNOW, SNOWFALL, "The truce ends at the wire: riflemen against a small line in the snow."),
            ("Ploegsteert Wood", SNOW, SNOWFALL, "Assault troops join in the frozen wood."),
            ("Frelinghien", SNOW, SNOWFALL, "Machine gunners join to hold the brewery trench."),
            ("Wulverghem", SNOW, SNOWSTORM, "A snowstorm over the line: the enemy attacks first."),
            ("Fleurbaix", SNOW, SNOWFALL, "Snipers join to pick off the machine gunners across the snow."),
            ("Laventie", SNOW, SNOWFALL, "Two trenches to cross before nightfall."),
            ("Armentieres", SNOW, SNOWSTORM, "Artillery joins: a fortified town in a snowstorm."),
            ("Givenchy", SNOW, SNOWFALL, "A frozen canal bank held by every kind of enemy."),
            ("Festubert", SNOW, SNOWSTORM, "Three trenches and a long night in the storm."),
            ("Twelfth Night", SNOW, SNOWFALL, "The last fight of the winter: the hardest line of the season."),
        ],
    },
]

# How hard each army fights as the enemy, against the same waves: the bayonet charges of the Russian and
# White armies and the Russian flamethrowers break a line that German riflemen would not, so their waves
# are thinned by this much to ask as much of the player.
ENEMY_STRENGTH = {"british": 1.0, "german": 1.0, "austrian": 0.85, "redarmy": 0.85, "russian": 0.68,
                  "whitearmy": 0.68, "ottoman": 0.9}

TRENCH_FIRST_X = -3.0  # the player's own trench, world x
FAR_TRENCH_GAP = 7.0  # world units from the enemy trench to the far end


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def difficulty(c, i, n):
    """How hard level i of n is: the campaign's start and end, the first two levels gentler."""
    t = i / max(1, n - 1)
    s = c["start"] + (c["end"] - c["start"]) * t
    if i < 2:
        s = min(s, c["start"] * (0.55 + 0.3 * i))
    return clamp(s, 0.0, 1.0)


# Level roles: the pattern a level follows, chosen by its place in the campaign so that neighbours differ.
ROLES = ["advance", "hold", "fortress", "advance", "surge", "long", "hold", "purse"]


ROLE_NOTE = {
    "opening": "A gentle start: few defenders and thin waves.",
    "advance": "Take the trenches one by one, keeping men in each.",
    "hold": "The enemy's waves come early and often: hold the first trench before going forward.",
    "fortress": "Few reinforcements but a packed enemy trench: break it with fire before going over.",
    "surge": "Large waves of every kind: machine guns in the forward trench, then the counter-attack.",
    "long": "An extra forward trench on a longer field: a reserve is needed at every step.",
    "purse": "A hundred funds more at the start: a big opening purchase decides it.",
    "finale": "The campaign's last and hardest battle.",
}


def role_of(i, c):
    if i < 2:
        return "opening"
    if i == len(c["battles"]) - 1:
        return "finale"
    return ROLES[(i + len(c["name"])) % len(ROLES)]


def trenches(s, role, length):
    forwards = 1 + int(s * 3.6)
    if role == "long":
        forwards += 1
    forwards = clamp(forwards, 1, 4)
    enemy_x = round(-8 + length - FAR_TRENCH_GAP, 1)
    out = [{"x": TRENCH_FIRST_X, "owner": "player"}]
    step = (enemy_x - TRENCH_FIRST_X) / (forwards + 1)
    for k in range(forwards):
        out.append({"x": round(TRENCH_FIRST_X + step * (k + 1), 1), "owner": "forward"})
    gather = 5 + round(6 * s) + (2 if role == "fortress" else 0)
    out.append({"x": enemy_x, "owner": "enemy", "enemiesInTrenchBeforeAttack": gather})
    return out, enemy_x


def waves(s, role, i, c):
    surge = role in ("hold", "surge", "finale")
    quiet = role == "fortress"
    r = []

    def wave(kind, first, rate, lo, width):
        if quiet:
            first, rate = first + 10, rate * 1.25
        if surge:
            first, rate = max(3, first - 6), rate * 0.85
        lo = max(1, lo)
        r.append({"kind": kind, "timeBeforeFirstSpawn": int(round(first)), "spawnRate": round(rate, 1),
                  "soldiersToSpawnPerWaveMin": lo, "soldiersToSpawnPerWaveMax": lo + width})

    wave(0, 25 - 21 * s, 35 - 22 * s, 1 + round(4 * s), 2 + round(s))
    if s >= 0.12:
        wave(1, 50 - 38 * s, 66 - 36 * s, 1 + round(3 * s), 2)
    if s >= 0.28:
        wave(2, 100 - 70 * s, 112 - 60 * s, 1 + round(s), 1)
    if s >= 0.4:
        wave(3, 150 - 115 * s, 122 - 70 * s, 1 + round(s), 1)
    if c["tanks"] is not None and i >= c["tanks"]:
        wave(4, 120 - 40 * s, 130 - 40 * s, 1, 1)
    return r


def defenders(s, role, enemy_x):
    riflemen = 3 + round(6 * s) + (2 if role == "fortress" else 0) - (1 if role == "surge" else 0)
    kinds = [0] * riflemen
    if s > 0.3:
        kinds.append(2)
    if s > 0.6 or role == "fortress" and s > 0.3:
        kinds.append(2)
    if s > 0.45:
        kinds.append(3)
    heights = [0.6, -0.4, -1.5, 0.1, -1.0, -1.8, 0.4, -0.7]
    out = []
    for k, kind in enumerate(kinds):
        out.append({"kind": kind, "x": round(enemy_x - 1.0 + 0.45 * k, 2), "y": heights[k % len(heights)]})
    return out


def announcement(c, kind):
    army = c["player"]
    if kind == 1:
        return ANNOUNCE[c["assault"]], "soldier/%s/assault/idle/0" % army, "Assault"
    if kind == 3:
        word = c["special"][0].upper() + c["special"][1:]
        return ANNOUNCE[c["special"]], "soldier/%s/%s/idle/0" % (army, c["special"]), word
    if kind == 2:
        return ANNOUNCE[2], "soldier/%s/machinegunner/idle/0" % army, "Machinegunner"
    if kind == 4:
        return ANNOUNCE[4], "tank/%s" % army, "Tank"
    return ANNOUNCE[kind], "ui/buy/%s" % ("artillery" if kind == 5 else "gas"), KIND_WORD[kind]


def unit_key(c, word):
    return "UnitUnlocked%s%s" % (c["key"], word)


def campaign_block(c):
    buttons = []
    for kind, name, op, squad in BUTTONS:
        b = {"kind": kind, "name": name, "operation": op}
        if squad is not None:
            b["unitIdentification"] = kind
            b["amountOfUnitsToSpawn"] = squad
        b["unitPrice"] = c["prices"][kind]
        b["includeUnit"] = True
        if kind <= 4:
            b["unitNameSaved"] = unit_key(c, announcement(c, kind)[2] if kind else "Rifleman")
        buttons.append(b)
    block = {"_why": c["why"], "playerArmy": c["player"], "enemyArmy": c["enemy"]}
    if c["player"] in PLAYER_COUNTRY:
        block["playerCountry"] = PLAYER_COUNTRY[c["player"]]
    if c["enemy"] in ENEMY_COUNTRY:
        block["enemyCountry"] = ENEMY_COUNTRY[c["enemy"]]
    block.update({"startFunds": 60, "fundsRate": 5, "fundsRepeat": 2.0, "artilleryPrice": c["prices"][5],
                  "gasPrice": c["prices"][6], "buttons": buttons})
    return block


PLAYER_COUNTRY = {"british": 0, "french": 1, "russian": 2, "redarmy": 3, "american": 4, "italian": 5,
                  "whitearmy": 6}
ENEMY_COUNTRY = {"german": 0, "ottoman": 1, "austrian": 2, "whitearmy": 3, "redarmy": 4}


def level(c, i):
    n = len(c["battles"])
    name, ground, weather, story = c["battles"][i][:4]
    fixed = c["battles"][i][4] if len(c["battles"][i]) > 4 else {}
    s = difficulty(c, i, n)
    role = role_of(i, c)
    length = round(clamp(36 + 28 * s + (4 if role == "long" else 0), 34, 64), 1)
    tr, enemy_x = trenches(s, role, length)
    if fixed:
        length, tr = fixed["length"], fixed["trenches"]
        enemy_x = tr[-1]["x"]
    if i == 0:
        # Every campaign opens on the same short field: one trench to take and the enemy's close behind.
        length, enemy_x = 34.0, 19.0
        tr = [{"x": TRENCH_FIRST_X, "owner": "player"}, {"x": 8.0, "owner": "forward"},
              {"x": enemy_x, "owner": "enemy", "enemiesInTrenchBeforeAttack": 4}]
    fight = s * ENEMY_STRENGTH[c["enemy"]]
    funds = 80 + round(220 * s)
    if role == "purse":
        funds += 100
    if role == "opening" and i == 0:
        funds = 60
    lv = {"scene": c["first"] + i, "campaign": c["name"], "name": name}
    # What is new here, so that the note says what the level asks of the player.
    joins = {k: at for k, at in c["joins"].items()}
    new = [k for k, at in joins.items() if at == i]
    notes = [story]
    if new:
        notes.append("New for sale: %s." % ", ".join(WHAT_JOINS[c["special"] if k == 3 else k] for k in sorted(new)))
    notes.append(ROLE_NOTE[role])
    notes.append("Difficulty %.2f." % s)
    lv["_intent"] = " ".join(notes)
    lv.update({"mapType": ground, "weather": weather, "length": length, "startFunds": funds,
               "enemyArtilleryActivated": s >= 0.45 and role != "opening", "trenches": tr,
               "enemyWaves": waves(fight, role, i, c), "enemies": defenders(fight, role, enemy_x)})
    if "enemies" in fixed:
        lv["enemies"] = fixed["enemies"]
    off = {}
    for kind, bname, _, _ in BUTTONS:
        at = joins.get(kind, 0 if kind == 0 else None)
        if at is None or i < at:
            off[bname] = {"includeUnit": False}
    if off:
        lv["buttons"] = off
    # The first unit that joins here is announced (one popup per level; the others join unannounced).
    if new:
        kind = sorted(new, key=lambda k: (k != 3, k))[0] if 3 in new else min(new)
        text, sprite, word = announcement(c, kind)
        lv.update({"unlockNewUnit": True, "unitUnlockedName": unit_key(c, word), "unlockedUnitText": text,
                   "unlockedUnitSprite": sprite})
    return lv


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "data", "levels.json")
    with open(path) as f:
        data = json.load(f)
    made = {c["name"] for c in CAMPAIGNS}
    campaigns = {k: v for k, v in data["campaigns"].items() if k not in made}
    for c in CAMPAIGNS:
        campaigns[c["name"]] = campaign_block(c)
    levels = [l for l in data["levels"] if l.get("campaign") not in made]
    for c in CAMPAIGNS:
        for i in range(len(c["battles"])):
            levels.append(level(c, i))
    levels.sort(key=lambda l: l["scene"])
    # One line per campaign block and per level, the way the file has always been laid out.
    out = ['{', ' "campaigns": {']
    items = list(campaigns.items())
    for k, (name, block) in enumerate(items):
        out.append('  %s: %s%s' % (json.dumps(name), json.dumps(block, ensure_ascii=False),
                                   "," if k + 1 < len(items) else ""))
    out.append(' },')
    out.append(' "levels": [')
    for k, l in enumerate(levels):
        out.append('  %s%s' % (json.dumps(l, ensure_ascii=False), "," if k + 1 < len(levels) else ""))
    out.append(' ]')
    out.append('}')
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote %d levels of %d campaigns to %s" % (sum(len(c["battles"]) for c in CAMPAIGNS), len(CAMPAIGNS),
                                                     path), file=sys.stderr)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""scripts/levels on small made-up descriptions: reading gravity zones, the flights they stretch and
the routes counted through them, and what a zone becomes in a level file."""
import json
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
levels = SourceFileLoader("levels", str(ROOT / "scripts" / "levels")).load_module()
COLOURS = levels.power_colours()
PAY = levels.money_per_hit()


def level_of(text, name="level05.txt"):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / name
        path.write_text("theme night\n" + text)
        return levels.parse(path, COLOURS)


# Rows 14.5 apart as in the campaign. Row 2 is a wall only a flight gets over; row 3 merges.
WALLED = """boss {boss}
row   20   J^    2    2
row 34.5   64   64   64
row   49    2    .    .
"""


class ZoneLines(unittest.TestCase):
    def test_bad_zones_are_refused_with_their_reason(self):
        cases = [
            ("zone x\n", "with numbers"),
            ("zone 12 0\n", "above 0"),
            ("zone 12 9\n", "at most 4"),
            ("zone 36\n", "no jump pad"),  # nothing to fly in it
            ("zone -5\n", "leaves the track"),
            ("zone 12\nzone 30\n", "overlap"),
        ]
        for line, reason in cases:
            with self.subTest(line=line):
                with self.assertRaises(levels.DescriptionError) as caught:
                    level_of(line + WALLED.format(boss=1))
                self.assertIn(reason, str(caught.exception))

    def test_a_flight_that_comes_down_among_a_row_is_refused(self):
        # The zone's flight ends about 22 past the row: a row 20 past it is where it lands.
        with self.assertRaises(levels.DescriptionError) as caught:
            level_of("zone 12\nboss 1\nrow 20 J^ . .\nrow 40 . . .\n")
        self.assertIn("comes down among the row at z 40", str(caught.exception))


class Flights(unittest.TestCase):
    def test_a_pad_clears_its_row_and_in_a_zone_the_next_one_too(self):
        cases = [  # zone line, rows the left pad's flight clears (indices), the row it goes on at
            ("", [0], 1),
            ("zone 12\n", [0, 1], 2),
            ("zone 12 1\n", [0], 1),  # a zone at the usual pull changes nothing
        ]
        for zone, over, nxt in cases:
            with self.subTest(zone=zone):
                level = level_of(zone + WALLED.format(boss=1))
                self.assertEqual(levels.flown_over(level, 14), over)
                self.assertEqual(level["flights"][(0, 0)]["next"], nxt)

    def test_the_stepped_flight_is_longer_and_higher_at_half_the_pull(self):
        first, last, down, path = levels.flight(100, [])
        zfirst, zlast, zdown, zpath = levels.flight(100, [(98, 130, 0.5)])
        self.assertAlmostEqual(first, zfirst, delta=1)  # clear of the volumes about as soon
        self.assertGreater(zlast - 100, 2 * (last - 100))
        self.assertGreater(max(y for _, y in zpath), 1.8 * max(y for _, y in path))
        self.assertLess(zdown, 130, "down again inside the zone")


class Routes(unittest.TestCase):
    def test_the_route_counting_knows_what_a_zone_flight_skips(self):
        # At 2: the pad in a zone flies over the wall of 64 and merges behind it; without the zone the
        # flight comes down on the wall. The boss asks for the merge.
        cases = [  # zone line, boss, winning routes, best number
            ("", 10, 0, 0),
            ("zone 12\n", 10, 1, 4),
            ("zone 12\n", 11, 0, 4),  # 4 makes 10 attackers: one short
        ]
        for zone, boss, count, best in cases:
            with self.subTest(zone=zone, boss=boss):
                level = level_of(zone + WALLED.format(boss=boss))
                self.assertEqual(levels.routes(level, PAY)["routes"], count)
                self.assertEqual(levels.best_path(level), best)

    def test_a_zone_flight_is_one_more_way_through_a_stretch(self):
        text = "boss 10\nrow 20 J^ 2 .\nrow 34.5 2 $ .\nrow 49 . 2 4\n"
        plain, zoned = level_of(text), level_of("zone 12\n" + text)
        ways = levels.routes(plain, PAY)["routes"], levels.routes(zoned, PAY)["routes"]
        self.assertGreater(ways[1], 0)
        self.assertNotEqual(ways[0], ways[1])


class Built(unittest.TestCase):
    def test_a_zone_is_placed_from_its_template_with_coins_along_the_flight(self):
        level = level_of("zone 12 0.45\n" + WALLED.format(boss=1))
        doc = json.loads(levels.build(5, level, COLOURS))
        children = doc["root"]["children"]
        zones = [c for c in children if c.get("prefab") == "prefabs/gravity_zone.json"]
        self.assertEqual(len(zones), 1)
        self.assertEqual(zones[0]["position"], [0, 0, 12.0])
        self.assertEqual(zones[0]["set"], {"GravityZone": {"gravityScale": 0.45}})
        coins = [c for c in children if c.get("name", "").startswith("Coin R00L")]
        self.assertEqual(len(coins), levels.ZONE_FLIGHT_COINS)
        self.assertTrue(all(c["position"][2] > 14 and c["position"][1] > 2 for c in coins), coins)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=1))

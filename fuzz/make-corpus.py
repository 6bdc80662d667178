#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (fuzz/corpus/<target>/seed-*) and their dictionaries
(fuzz/dict/<target>.dict).

Both are committed; run this again only to change them (it needs protoc, which the build uses too).
Regression cases (regress-*) are kept by hand and never written here.

    fuzz/make-corpus.py
    fuzz/make-corpus.py --screens build    # the screen targets' seeds and dictionaries instead

The screen targets (screen_*) write their own seeds: each built target of that build folder (any
build: g++, the fuzz build) puts every screen of its table on stage and records the game-server
stand-in's answers as steps (ScreenHarness.h).
"""

import re
import sys
import tempfile

import glob
import json
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PROTO_DIR = os.path.join(ROOT, "Classes", "proto")
RESOURCES = os.path.join(ROOT, "Resources")


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as out:
        out.write(data)


def encode(type_name, text):
    """The payload of a message of the schema, from its text form."""
    return subprocess.run(
        ["protoc", "--proto_path=" + PROTO_DIR, "--encode=GH." + type_name, "Glimmerhold.proto"],
        input=text.encode(), capture_output=True, check=True).stdout


def frame(name, payload, checksum=None):
    name = name.encode()
    if checksum is None:
        checksum = zlib.adler32(payload)
    return struct.pack("<HH", len(name) + len(payload) + 6, len(name)) + name + payload + \
        struct.pack("<I", checksum)


def plan(*entries):
    """The frame targets' header: piece sizes (1 to 4096) with the pumps after each (0 to 15)."""
    out = bytes([len(entries)])
    for size, pumps in entries:
        out += struct.pack("<H", (size - 1) | pumps << 12)
    return out


def frame_seeds():
    login = [
        frame("GH.CreatePlayer_res", encode("CreatePlayer_res", "ret: 1 uid: 7")),
        frame("GH.Connection_res", encode("Connection_res", """
            uid: 7 name: "Ann" level: 12 bagMaxSize: 60 bagUsedSize: 3 currentHp: 800 totalHp: 900
            currentExp: 150 totalExp: 400 currentStrength: 30 totalStrength: 40 goldNum: 5000
            moneyNum: 20 currentSP: 10 currentTotalSp: 50 friendNum: 3 ret: 0 headIcon: "head.png"
            playerCost: 45 loginaward_money: 100 loginaward_friendship: 10 loginaward_dragon_stone: 0
            loginaward_ret: 0 friendship: 70 fightCapacity: 3100 maxFriendNum: 20 createPlayer: 1
            mainCardId: 101 signature: "hello" accumulateDays: 3""")),
        frame("GH.GetCardsBagInfo_res", encode("GetCardsBagInfo_res", """
            ret: 0
            cardData { id: 101 lv: 5 skill_lv: 1 exp: 20 cardIndex: 1 }
            cardData { id: 102 lv: 1 skill_lv: 1 exp: 0 cardIndex: 2 }
            cardData { id: 26 lv: 1 skill_lv: 1 exp: 0 cardIndex: 3 }""")),
        frame("GH.GetTeamCard_res", encode("GetTeamCard_res", "ret: 0 teamBagIndex: 1 teamBagIndex: 2")),
        frame("GH.getSpSkill_res", encode("getSpSkill_res", """
            ret: 0 skill { skillId: 1 index: 0 } skill { skillId: -1 index: 1 }""")),
    ]
    others = [
        frame("GH.GetFriendBag_res", encode("GetFriendBag_res", """
            friendData { friendId: 9 level: 3 name: "Bo" headIconName: "h.png" leftTime: 5 hasMessage: 1
                         mainCardId: 101 fightCapacity: 900 }
            requestType: 3 ret: 0""")),
        frame("GH.NoticeToFriend_res", encode("NoticeToFriend_res", "targetFriendID: 9 messageCount: 2")),
        frame("GH.Heartbeat_res", encode("Heartbeat_res", "ret: 0")),
    ]
    heartbeat_req = frame("GH.Heartbeat_req", encode("Heartbeat_req", "uid: 5"))
    odd = [
        frame("GH.Heartbeat_res", encode("Heartbeat_res", "ret: 0"), checksum=0),  # checksum wrong
        frame("GH.NoSuchMessage_res", b"\x08\x01"),  # a name the schema lacks
        frame("", b"\x08\x01"),  # no name
        frame("GH.Connection_res", b""),  # no payload
        frame("GH.Connection_res", b"\x0a\xff\x01"),  # a payload cut short
        struct.pack("<HH", 3, 0) + b"\x00",  # a count below the smallest frame
    ]
    for target in ("frame_cut", "frame_delivery"):
        write(target, "heartbeat-request", plan() + heartbeat_req)
        write(target, "login-chain-whole", plan() + b"".join(login))
        write(target, "login-chain-in-2048-byte-reads", plan((2048, 1)) + b"".join(login))
        write(target, "login-chain-in-small-pieces", plan((10, 0), (1, 2), (300, 1)) + b"".join(login))
        write(target, "shared-replies", plan((7, 3)) + b"".join(others))
        write(target, "odd-frames", plan((5, 1), (64, 2)) + b"".join(odd))
        write(target, "unfinished-frame", plan((3, 1)) + login[1][:-5])


def user_system_seeds():
    login = '{"guid": "g-77", "osuserid": 4242, "token": "0123456789abcdef0123456789abcdef"}'
    write("user_system", "login-unsigned", b"\x00" + login.encode())
    write("user_system", "login-signed", b"\x01" + json.dumps({"guid": "g-77", "osuserid": 4242}).encode())
    write("user_system", "login-signed-extra-members",
          b"\x01" + json.dumps({"guid": "g", "osuserid": -1, "name": "Ann", "level": 3, "vip": True,
                                "score": 1.5, "token": "x"}).encode())
    write("user_system", "address", b"\x02" + b'{"ip": "127.0.0.1", "port": "9001"}')
    write("user_system", "address-integer-port", b"\x02" + b'{"ip": "10.0.0.5", "port": 8080}')
    write("user_system", "address-error", b"\x02" + b'{"error": "the servers are full"}')
    write("user_system", "chain", b"\x03" + b'{"guid": "g-77", "osuserid": 4242}\x00{"ip": "127.0.0.1", "port": 1}')
    write("user_system", "not-json", b"\x00<html>502</html>")


TABLES = [
    "config_Achievement.json", "config_Gift.json", "config_Dungeon.json", "config_Mession_Normal.json",
    "config_Card.json", "config_Quality.json", "config_Skill.json", "config_BuffID.json",
    "config_Evolve.json", "config_Sp.json", "config_Animation.json", "config_Interface.json",
    "config_Function.json", "config_StoneBuy.json", "config_Daily.json", "config_guide_log.json",
    "sceneResConfig.json", "skill_image.json", "string.json",
]


def config_seeds():
    # Mode i reads the file with loader i (see config_tables_fuzzer.cpp); each seed is the first
    # elements of the shipped file of that kind.
    for mode, name in enumerate(TABLES):
        with open(os.path.join(RESOURCES, name), encoding="utf-8") as f:
            doc = json.load(f)
        text = json.dumps(doc[:3], ensure_ascii=False, indent=1)
        write("config_tables", "%02d-%s" % (mode, name), bytes([mode]) + text.encode())
    write("config_tables", "19-reader", b"\x13" + b'[{"id": 1, "name": "x", "growth_hp": 1.5e2}, 2, "t"]')
    write("config_tables", "04-odd-values",
          b"\x04" + b'[{"id": 1.9}, {"id": true}, {"id": "7"}, {"id": 4294967296}, [], {"id": -2147483648}]')


def tips_seeds():
    write("tips_markup", "hint", b"\x02" + "Gold<255;183;001> +100<255;255;255>".encode())
    write("tips_markup", "server-text", b"\x02" + "You got <255;255;255>Dragon<255;183;001> x2<255;255;255>".encode())
    write("tips_markup", "tag-only", b"\x00<999;000;255>")
    write("tips_markup", "broken-tags", b"\x01" + "a<12;3;4>b<255;255;255c<<255;000;000>".encode())
    write("tips_markup", "unicode", b"\x03" + "金币<255;215;000>＋１００".encode())


def scene_seeds():
    fixtures = os.path.join(ROOT, "tests", "engine", "fixtures")
    with open(os.path.join(fixtures, "screen.ccbi"), "rb") as f:
        screen = f.read().replace(b'"class": "testScreen",', b"")
    with open(os.path.join(fixtures, "row.ccbi"), "rb") as f:
        row = f.read()
    # The input's files are a.ccbi to d.ccbi; the fixtures' sub-file "row" becomes "b".
    write("scene_reader", "screen-and-row", screen.replace(b'"file": "row"', b'"file": "b"') + b"\x00" + row)
    with open(os.path.join(fixtures, "waiting_sign.ccbi"), "rb") as f:
        write("scene_reader", "waiting-sign", f.read())
    write("scene_reader", "names-itself",
          b'{"root": {"kind": "Node", "children": [{"kind": "SubFile", "file": "a"}, {"kind": "SubFile", "file": "a"}]}}')
    write("scene_reader", "two-file-cycle",
          b'{"root": {"kind": "Layer", "children": [{"kind": "SubFile", "file": "b", "name": "b"}]}}\x00'
          b'{"root": {"kind": "Node", "children": [{"kind": "SubFile", "file": "a.ccbi"}]}}')
    # (The reader's caps of files and nodes are left to its tests: an input that reaches them takes
    # a fifth of a second, which would slow the fuzzer down wherever it is mutated.)
    write("scene_reader", "root-is-a-sub-file", b'{"root": {"kind": "SubFile", "file": "b"}}\x00{"root": {"kind": "Node"}}')
    write("scene_reader", "controls", json.dumps({"timelines": [{"name": "t", "duration": 0.5}], "autoPlay": "t",
        "root": {"kind": "Layer", "children": [
            {"kind": "EditBox", "name": "box", "size": [200, 40], "maxLength": 8, "inputMode": "numeric"},
            {"kind": "Slider", "name": "s", "min": 0, "max": 1, "value": 0.5, "handler": "onSlide"},
            {"kind": "ScrollView", "viewSize": [100, 100], "containerSize": [100, 300],
             "children": [{"kind": "LabelTTF", "text": "x", "keyframes": {"t": {"opacity": [[0, 0], [0.5, 255]]}}}]},
            {"kind": "ProgressTimer", "type": "bar", "percentage": 40, "image": "p.png"},
            {"kind": "ControlButton", "title": "Go", "handler": "onGo"}]}}).encode())


def store_seeds():
    write("user_default", "file",
          b'\x00{ "guid" : "9f1c", "id" : 3, "bagckground" : 0.5, "GAMEUSERBINDING" : true, "ip" : "10.0.0.5" }')
    write("user_default", "file-escapes",
          b'\x00{ "guid" : "g\\u00ff\\ud83d\\ude00\\u0000", "\\ufdd0FF" : "\xef\xb7\x90" , "n" : null, "a" : [1, "x"] }')
    write("user_default", "file-damaged", b'\x00{ "guid" : "9f1c", ')
    # Operations: op (0 text, 1 integer, 2 float, 3 boolean, 4 write and load), key length, key, value.
    ops = b"\x01"
    ops += b"\x00\x04guid\x04\x67\xff\x8b\x64"
    ops += b"\x00\x04gui\xff\x02ab"
    ops += b"\x01\x02id\x07\x00\x00\x00"
    ops += b"\x02\x0bbagckground\x00\x00\x00\x3f"
    ops += b"\x83\x0fGAMEUSERBINDING"
    ops += b"\x04"
    ops += b"\x00\x03\xef\xb7\x90\x03\xef\xb7\x90"
    ops += b"\x04"
    write("user_default", "operations", ops)


def edit_box_seeds():
    write("edit_box", "name", b"\x0e\x00" + "Ann\x00e Lee\x00名前です\x00!".encode())
    write("edit_box", "numeric", b"\x0a\x01" + b"12a3\x0045\x00678")
    write("edit_box", "single-line", b"\x0c\x02" + b"line one\nline\r two\x00more")
    write("edit_box", "cut-in-a-character", b"\x06\x00" + "ab".encode() + b"\x00" + "€€€".encode())


def write_dict(target, entries):
    folder = os.path.join(HERE, "dict")
    os.makedirs(folder, exist_ok=True)
    lines = []
    for entry in entries:
        if isinstance(entry, str):
            entry = entry.encode()
        text = "".join(chr(b) if 32 <= b < 127 and chr(b) not in '"\\' else "\\x%02X" % b for b in entry)
        lines.append('"%s"' % text)
    with open(os.path.join(folder, target + ".dict"), "w") as out:
        out.write("# Written by fuzz/make-corpus.py\n")
        out.write("\n".join(lines) + "\n")


JSON_TOKENS = ["{", "}", "[", "]", ":", ",", '"', "true", "false", "null", "-", "0", "1e9", "-1", "0.5",
               "2147483648", "-2147483649", "4294967296", "\\u0000", "\\ud83d\\ude00", "\\", "/*", "*/", "//"]


def dictionaries():
    with open(os.path.join(PROTO_DIR, "Glimmerhold.proto")) as f:
        names = ["GH." + m for m in re.findall(r"^message (\w+)", f.read(), re.M)]
    frames = []
    for name in names:
        frames.append(name)
        frames.append(struct.pack("<H", len(name)) + name.encode())
    write_dict("frame_cut", frames)
    write_dict("frame_delivery", frames)
    write_dict("user_system", JSON_TOKENS + ['"guid"', '"osuserid"', '"token"', '"ip"', '"port"', '"error"',
                                             '"127.0.0.1"', '"65535"', "65536", "0.0.0.0"])
    keys = set()
    for name in TABLES:
        with open(os.path.join(RESOURCES, name), encoding="utf-8") as f:
            for element in json.load(f):
                if isinstance(element, dict):
                    keys.update(element.keys())
    write_dict("config_tables", JSON_TOKENS + sorted('"%s"' % k for k in keys))
    write_dict("tips_markup", ["<", ">", ";", "<255;183;001>", "<000;000;000>", "<999;999;999>", b"\xe2\x82\xac"])
    scene_keys = ["kind", "class", "name", "memberOf", "handler", "handlerOf", "children", "keyframes", "root",
                  "timelines", "autoPlay", "duration", "callbacks", "time", "file", "owner", "none",
                  "position", "scale", "rotation", "opacity", "color", "visible", "frame", "tag", "z", "anchor",
                  "size", "text", "image", "maxLength", "min", "max", "value", "percentage", "type"]
    kinds = ["Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite", "LabelTTF", "LabelAtlas", "Menu",
             "MenuItemImage", "ProgressTimer", "ClippingNode", "ParticleSystem", "ScrollView", "EditBox",
             "Slider", "ControlButton", "SubFile"]
    write_dict("scene_reader", JSON_TOKENS + ['"%s"' % k for k in scene_keys + kinds] +
               ['"a"', '"b"', '"c"', '"d"', '"b.ccbi"', b"\x00"])
    write_dict("user_default", JSON_TOKENS + [b"\xef\xb7\x90", "\\ufdd0", "FF", '"guid"', b"\xff", b"\xc0\x80"])
    write_dict("edit_box", [b"\x00", "\n", "\r", b"\xe2\x82\xac", b"\xf0\x9f\x98\x80", b"\xed\xa0\x80", b"\xc0\x80",
                            b"\xf4\x90\x80\x80", b"\x80", b"\xe2\x82"])


def screen_seeds(build):
    with open(os.path.join(HERE, "CMakeLists.txt")) as f:
        targets = re.findall(r"^gh_fuzz_target\((screen_\w+)", f.read(), re.M)
    with tempfile.NamedTemporaryFile(suffix="-input") as one:
        one.write(b"\0")
        one.flush()
        for target in targets:
            folder = os.path.join(HERE, "corpus", target)
            os.makedirs(folder, exist_ok=True)
            for old in glob.glob(os.path.join(folder, "seed-*")):
                os.remove(old)
            env = dict(os.environ, GH_FUZZ_WRITE_SEEDS=folder,
                       GH_FUZZ_WRITE_DICT=os.path.join(HERE, "dict", target + ".dict"))
            subprocess.run([os.path.join(build, "fuzz", "fuzz_" + target), one.name], env=env, check=True,
                           stdout=subprocess.DEVNULL)
            print("%s: %d seeds" % (target, len(glob.glob(os.path.join(folder, "seed-*")))))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--screens":
        screen_seeds(os.path.abspath(sys.argv[2]))
        return
    dictionaries()
    frame_seeds()
    user_system_seeds()
    config_seeds()
    tips_seeds()
    scene_seeds()
    store_seeds()
    edit_box_seeds()


if __name__ == "__main__":
    main()

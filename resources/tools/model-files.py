#!/usr/bin/env python3
"""The camera models: one table from which come

  resources/json/configStr.json  the layout of each model's config.bin records
  resources/json/Setting.json    the settings rows each model's dialog shows
  test fixtures                  a valid config.bin per model, and what it holds

    resources/tools/model-files.py                   rewrite the two JSON files
    resources/tools/model-files.py --check           exit 1 when they are stale
    resources/tools/model-files.py --fixtures DIR    write DIR/<model>.bin and
                                                     DIR/fixtures.json

A row of the settings description shows the field its "link" names; a model
gets the rows whose field its layout has (label and command rows have no
field and go to every model that lists their category).
"""

import argparse
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
JSON_DIR = HERE.parent / "json"

# Fields: (name, size in bytes, sample value written into the fixtures).
CAMERA_FRONT = [
    ("frontResolution", 1, 1), ("frontFps", 1, 0), ("hdr", 1, 1), ("videoBitrate", 1, 1),
    ("brightness", 1, 1), ("frontRotate", 1, 0), ("audioRecord", 1, 1), ("timeStamp", 1, 1),
    ("speedStamp", 1, 0),
]
CAMERA_REAR = [("rearResolution", 1, 1), ("rearFps", 1, 0), ("rearRotate", 1, 1)]
RECORD = [
    ("cutTime", 1, 1), ("drivingRecordMode", 1, 0), ("parkingRecordMode", 1, 2), ("sleepMode", 1, 1),
    ("lowPowerMode", 1, 0), ("cutOffVoltage", 2, 1180), ("cutOffTimer", 2, 1440),
    ("memoryAllocation", 1, 1), ("overwrite", 1, 1), ("eventProtect", 1, 1), ("parkingDuration", 2, 600),
]
SENSOR = [
    ("drivingImpact", 1, 3), ("parkingImpact", 1, 2), ("motionSensitivity", 1, 4),
    ("gSensorOffsetX", 2, -300), ("gSensorOffsetY", 2, 255), ("gSensorOffsetZ", 2, -32768),
]
SYSTEM = [
    ("voiceGuide", 1, 1), ("volume", 1, 3), ("speedUnit", 1, 0), ("timeZone", 2, -300), ("gps", 1, 1),
    ("securityLed", 1, 1), ("speedAlert", 2, 100), ("dateFormat", 1, 0),
    ("odometer", 4, 2147480000), ("recordCount", 4, 65536), ("lastRecordTime", 4, -1),
]
SYSTEM_TWO_LEDS = [("frontSecurityLed", 1, 1), ("rearSecurityLed", 1, 0)]
WIFI = [("wifi", 1, 1), ("wifiBand", 1, 1)]
ADAS = [
    ("adasLane", 1, 1), ("adasFront", 1, 1), ("adasStart", 1, 0), ("fatigueAlert", 1, 120),
    ("ledBrightness", 1, -128), ("bootSound", 1, 1), ("autoTime", 1, 1),
]

# Models: the text of header block 3 and its groups in record order.  The R74
# model keeps its product variant as field 23 of group 3, which the viewer
# reads into SettingValue::modelVariant.
MODELS = {
    "KM47AV": [
        ("camera", CAMERA_FRONT + CAMERA_REAR),
        ("record", RECORD),
        ("sensor", SENSOR),
        ("system", SYSTEM + SYSTEM_TWO_LEDS + WIFI),
    ],
    "KM53AV": [
        ("camera", CAMERA_FRONT + CAMERA_REAR),
        ("record", RECORD),
        ("sensor", SENSOR),
        ("system", SYSTEM + WIFI),
    ],
    "KM391AV": [
        ("camera", CAMERA_FRONT),
        ("record", RECORD[:7] + RECORD[8:]),
        ("sensor", SENSOR),
        ("system", SYSTEM),
    ],
    "KMR6AV": [
        ("camera", CAMERA_FRONT + CAMERA_REAR),
        ("record", RECORD),
        ("sensor", SENSOR),
        ("system", SYSTEM + SYSTEM_TWO_LEDS + WIFI),
        ("reserved", []),
    ],
    "KR74AV": [
        ("camera", CAMERA_FRONT + CAMERA_REAR),
        ("record", RECORD),
        ("sensor", SENSOR),
        ("system", SYSTEM + SYSTEM_TWO_LEDS + WIFI + ADAS + [("cameraCount", 1, 2), ("productVariant", 1, 115)]),
    ],
}

OFF_ON = [("Off", 0), ("On", 1)]


def levels(names):
    return [(n, v) for v, n in enumerate(names)]


def time_zones():
    zones = []
    for hours in range(-12, 15):
        sign = "+" if hours >= 0 else "-"
        zones.append(("GMT%s%d" % (sign, abs(hours)), hours * 60))
    return zones


# Settings rows per category, in display order:
# (name, type, link, choices, initial, text, row)
# Types: 1 on/off, 2 choice buttons, 3 combo box, 4 read-only label, 5 command.
ROWS = {
    "Camera": [
        ("Front Resolution", 3, "frontResolution", [("1920x1080", 0), ("2560x1440", 1)], 1, "", 0),
        ("Front Record FPS", 2, "frontFps", [("30 fps", 0), ("60 fps", 1)], 0, "", 1),
        ("HDR", 1, "hdr", OFF_ON, 1, "", 0),
        ("Rear Resolution", 3, "rearResolution", [("1280x720", 0), ("1920x1080", 1)], 1, "", 0),
        ("Video Bitrate", 2, "videoBitrate", levels(["Normal", "High", "Highest"]), 1, "", 1),
        ("Brightness", 3, "brightness", levels(["Dark", "Normal", "Bright"]), 1, "", 0),
        ("Front Rotate", 1, "frontRotate", OFF_ON, 0, "", 0),
        ("Rear Rotate", 1, "rearRotate", OFF_ON, 0, "", 0),
        ("Audio Record", 1, "audioRecord", OFF_ON, 1, "", 0),
        ("Time Stamp", 1, "timeStamp", OFF_ON, 1, "", 0),
        ("Speed Stamp", 1, "speedStamp", OFF_ON, 1, "", 0),
        ("SD Card Format", 5, "", [], -1, "Format", 0),
    ],
    "Battery Protection": [
        ("Low Power Mode", 1, "lowPowerMode", OFF_ON, 0, "", 0),
        ("Cut Time", 3, "cutTime", [("1 min", 0), ("2 min", 1), ("3 min", 2)], 0, "", 0),
        ("Driving Record Mode", 2, "drivingRecordMode", [("Normal", 0), ("Smart", 1)], 0, "", 1),
        ("Cut-off Voltage", 3, "cutOffVoltage",
         [("11.6 V", 1160), ("11.8 V", 1180), ("12.0 V", 1200), ("23.2 V", 2320), ("23.6 V", 2360)], 1180, "", 0),
        ("Cut-off Timer", 3, "cutOffTimer",
         [("Off", 0), ("6 h", 360), ("12 h", 720), ("24 h", 1440), ("48 h", 2880)], 1440, "", 0),
        ("Sleep Mode", 1, "sleepMode", OFF_ON, 0, "", 0),
    ],
    "Memory": [
        ("Memory Allocation", 2, "memoryAllocation",
         levels(["Driving priority", "Event priority", "Parking priority"]), 0, "", 0),
        ("Overwrite", 1, "overwrite", OFF_ON, 1, "", 0),
        ("Event Protect", 1, "eventProtect", OFF_ON, 1, "", 0),
    ],
    "Sensitive": [
        ("Parking Record Mode", 2, "parkingRecordMode", levels(["Motion", "Time lapse", "Off"]), 0, "", 1),
        ("Driving Impact", 3, "drivingImpact", levels(["1", "2", "3", "4", "5"]), 2, "", 0),
        ("Parking Impact", 3, "parkingImpact", levels(["1", "2", "3", "4", "5"]), 2, "", 0),
        ("Motion Sensitivity", 3, "motionSensitivity", levels(["1", "2", "3", "4", "5"]), 2, "", 0),
    ],
    "System": [
        ("Voice Guide", 1, "voiceGuide", OFF_ON, 1, "", 0),
        ("Speaker Volume", 3, "volume", levels(["0", "1", "2", "3", "4", "5"]), 3, "", 0),
        ("Speed Unit", 2, "speedUnit", [("km/h", 0), ("mi/h", 1)], 0, "", 1),
        ("Time Zone", 3, "timeZone", time_zones(), 540, "", 0),
        ("GPS", 1, "gps", OFF_ON, 1, "", 0),
        ("Security LED", 1, "securityLed", OFF_ON, 1, "", 0),
        ("Front Security LED", 1, "frontSecurityLed", OFF_ON, 1, "", 0),
        ("Rear Security LED", 1, "rearSecurityLed", OFF_ON, 1, "", 0),
        ("Speed Alert", 3, "speedAlert",
         [("Off", 0), ("80 km/h", 80), ("100 km/h", 100), ("120 km/h", 120), ("140 km/h", 140)], 0, "", 0),
        ("Date Format", 3, "dateFormat", levels(["YYYY/MM/DD", "MM/DD/YYYY", "DD/MM/YYYY"]), 0, "", 0),
        ("Wi-Fi", 1, "wifi", OFF_ON, 1, "", 0),
        ("Wi-Fi Band", 2, "wifiBand", [("2.4 GHz", 0), ("5 GHz", 1)], 0, "", 1),
        ("Lane Departure Alert", 1, "adasLane", OFF_ON, 0, "", 0),
        ("Forward Collision Alert", 1, "adasFront", OFF_ON, 0, "", 0),
        ("Start Alert", 1, "adasStart", OFF_ON, 0, "", 0),
        ("Model Name", 4, "", [], -1, "", 0),
        ("Firmware Version", 4, "", [], -1, "", 0),
        ("Wifi Password", 4, "", [], -1, "", 0),
        ("Initialize", 5, "", [], -1, "Initialize", 0),
    ],
}


def config_str():
    out = {}
    for model, groups in MODELS.items():
        out[model] = {
            group: [{"name": name, "type": size} for name, size, _ in fields] for group, fields in groups
        }
    return out


def field_names(model):
    return {name for _, fields in MODELS[model] for name, _, _ in fields}


def setting():
    out = {}
    for model in MODELS:
        names = field_names(model)
        categories = {}
        for category, rows in ROWS.items():
            entries = {}
            for name, kind, link, choices, initial, text, row in rows:
                if link and link not in names:
                    continue
                if name == "Wifi Password" and "wifi" not in names:
                    continue
                entry = {"type": kind, "row": row, "enable": True}
                if initial != -1:
                    entry["initial"] = initial
                if text:
                    entry["text"] = text
                if link:
                    entry["link"] = link
                if choices:
                    entry["item"] = [{"name": n, "value": v} for n, v in choices]
                entries[name] = entry
            if any(e.get("link") for e in entries.values()):
                categories[category] = entries
        out[model] = categories
    return out


def compact(value, indent=0):
    """JSON with every object or array that fits in 100 columns on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or indent + len(flat) <= 100 or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), compact(v, indent + 2))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dump(document):
    return compact(document) + "\n"


def outputs():
    return {"configStr.json": dump(config_str()), "Setting.json": dump(setting())}


# --- fixtures ---------------------------------------------------------------

def text_block(text):
    data = text.encode("latin-1")
    assert len(data) <= 32
    return data + bytes(32 - len(data))


def opaque_block(seed):
    return bytes((seed * 37 + i * 11 + 5) & 0xFF for i in range(32))


def fixture(model):
    firmware = "%s 20240312 V1.07" % model
    password = "dash-%s-2024" % model.lower()
    head = text_block(firmware) + opaque_block(1) + text_block(model) + opaque_block(2) + text_block(password)
    records = b""
    values = []
    for _, fields in MODELS[model]:
        record = b""
        group = []
        for _, size, sample in fields:
            record += sample.to_bytes(size, "little", signed=True)
            group.append(sample)
        records += record + bytes(128 - len(record))
        values.append(group)
    covered = sum(head[64:]) + sum(records)
    checksum = (256 - covered % 256) % 256
    data = head + records + bytes([checksum])
    return data, {"file": model + ".bin", "firmware": firmware, "model": model, "password": password,
                  "checksum": checksum, "values": values}


def write_fixtures(folder):
    folder.mkdir(parents=True, exist_ok=True)
    manifest = {}
    for model in MODELS:
        data, entry = fixture(model)
        (folder / entry["file"]).write_bytes(data)
        manifest[model] = entry
    (folder / "fixtures.json").write_text(dump(manifest), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--fixtures", type=pathlib.Path)
    args = parser.parse_args()
    if args.fixtures:
        write_fixtures(args.fixtures)
        return 0
    stale = []
    for name, text in outputs().items():
        path = JSON_DIR / name
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("model-files: stale %s; run resources/tools/model-files.py" % ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Draws the QR picture of the about dialog: it carries the dialog's two
# contact lines, so a phone that scans it gets the same text the "复制信息"
# button copies. Needs Debian's qrencode. Writes contact_qr.png beside this
# script. Run again whenever the contact lines of ULianXiZuoZheFrm.cpp change.
set -euo pipefail
command -v qrencode >/dev/null || { echo "gen_contact_qr: qrencode not found (Debian package qrencode)" >&2; exit 1; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
text=$'技术支持: 请联系本诊所负责软件维护的系统管理员\r\n使用说明: 见随软件提供的 README.md 说明文件'
qrencode --level=M --size=6 --margin=2 --type=PNG --output="$here/contact_qr.png" "$text"

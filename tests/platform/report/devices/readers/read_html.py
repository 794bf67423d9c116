#!/usr/bin/env python3
"""Prints the texts of an HTML page (html.parser) or, with --xml, of an XHTML page
(xml.etree, which also proves the file well-formed), one text run per line,
then the targets of its links and images as "href <target>" / "img <target>"."""
import sys
from html.parser import HTMLParser
import xml.etree.ElementTree as ET


class Texts(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "href" in attrs:
            self.links.append("href " + attrs["href"])
        if tag == "img":
            self.links.append("img " + attrs.get("src", ""))

    def handle_data(self, data):
        if data.strip():
            print(data.strip())


def read_xml(path):
    ns = "{http://www.w3.org/1999/xhtml}"
    root = ET.parse(path).getroot()
    body = root.find(ns + "body")
    for element in body.iter():
        for text in (element.text, element.tail):
            if text and text.strip() and element.tag != ns + "body":
                print(text.strip())
    for a in root.iter(ns + "a"):
        print("href " + a.get("href"))
    for img in root.iter(ns + "img"):
        print("img " + img.get("src"))


if __name__ == "__main__":
    if sys.argv[1] == "--xml":
        read_xml(sys.argv[2])
    else:
        parser = Texts()
        parser.feed(open(sys.argv[1], encoding="utf-8").read())
        for link in parser.links:
            print(link)

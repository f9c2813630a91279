"""What the IFC generators of the benchmarks share: numbered instances with unique GUIDs, and the
file's header and end."""


class Writer:
    def __init__(self, out):
        self.out = out
        self.next_id = 1
        self.guid_count = 0

    def add(self, text):
        n = self.next_id
        self.next_id += 1
        self.out.write("#%d=%s;\n" % (n, text))
        return n

    def guid(self):
        # 22 characters of the IFC base-64 alphabet, unique per call.
        chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"
        self.guid_count += 1
        value = self.guid_count
        text = ""
        for _ in range(22):
            text = chars[value % 64] + text
            value //= 64
        return "'" + text + "'"


def write_header(out, path, program):
    """The header section and the opening of the data section."""
    out.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n")
    out.write("FILE_NAME('%s','2024-01-01T00:00:00',(''),(''),'%s','','');\n" % (path.split("/")[-1], program))
    out.write("FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n")


def write_end(out):
    out.write("ENDSEC;\nEND-ISO-10303-21;\n")

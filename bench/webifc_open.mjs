// node bench/webifc_open.mjs WEBIFC_DIR FILE
//
// The reference the IFC opening benchmark is compared with: web-ifc reads the file and meshes
// every product (OpenModel + StreamAllMeshes) on one thread. WEBIFC_DIR is a folder with
// web-ifc installed (node_modules/web-ifc). Prints one JSON line: the milliseconds from reading
// the file to the last mesh, the meshes streamed and the peak resident memory of the process.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [webIfcDir, file] = process.argv.slice(2);
if (!webIfcDir || !file) {
    console.error("usage: node webifc_open.mjs WEBIFC_DIR FILE");
    process.exit(2);
}
const require = createRequire(path.join(path.resolve(webIfcDir), "package.json"));
const WebIFC = require("web-ifc");

const api = new WebIFC.IfcAPI();
await api.Init(undefined, true);
api.SetLogLevel(WebIFC.LogLevel.LOG_LEVEL_OFF);

const start = process.hrtime.bigint();
const data = readFileSync(file);
const model = api.OpenModel(new Uint8Array(data.buffer, data.byteOffset, data.byteLength));
let meshes = 0;
let placed = 0;
api.StreamAllMeshes(model, (mesh) => {
    meshes += 1;
    placed += mesh.geometries.size();
});
const ms = Number(process.hrtime.bigint() - start) / 1e6;
const peakMb = process.resourceUsage().maxRSS / 1024;
console.log(JSON.stringify({ file: path.basename(file), ms: Math.round(ms * 10) / 10, meshes, placed,
                             peak_rss_mb: Math.round(peakMb * 10) / 10 }));
api.CloseModel(model);

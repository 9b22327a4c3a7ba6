// Page half of bench/webkit_hash_bench.sh: picks the file through a file input (the program
// answers the chooser), then times the client's own hashing of it beside the platform's digest
// of the whole file read at once. Runs as the body of an async function; answers a text.
const input = document.createElement('input');
input.type = 'file';
document.body.appendChild(input);
const picked = new Promise((resolve) => input.addEventListener('change', resolve));
input.click();
await picked;
const file = input.files[0];
const { sha256OfBlob } = await import('/app/files/lib/sha256.ts');
const hex = (digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
const lines = [];
for (let round = 1; round <= 3; round++) {
  let t = performance.now();
  const ours = await sha256OfBlob(file);
  const oursMs = performance.now() - t;
  t = performance.now();
  const bytes = await file.arrayBuffer();
  const readMs = performance.now() - t;
  t = performance.now();
  const platform = hex(await crypto.subtle.digest('SHA-256', bytes));
  const digestMs = performance.now() - t;
  lines.push(
    `round ${round}: sha256OfBlob ${oursMs.toFixed(0)} ms; whole file read ${readMs.toFixed(0)} ms + crypto.subtle.digest ` +
      `${digestMs.toFixed(0)} ms${ours === platform ? '' : ' — DIGESTS DIFFER'}`,
  );
}
return lines.join('\n');

// Page half of the upload part of bench/webkit_hash_bench.sh: one plain PUT of the picked file
// to a presigned address, then the client's uploadFile of the same file (hash, then the parts),
// in turn, three times. The program prepends `const SIGN_IN = {tokens, organisation};`.
const input = document.createElement('input');
input.type = 'file';
document.body.appendChild(input);
const picked = new Promise((resolve) => input.addEventListener('change', resolve));
input.click();
await picked;
const file = input.files[0];
const session = await import('/app/auth/session.ts');
const organisations = await import('/app/auth/active_organisation.ts');
await session.storeSessionTokens(SIGN_IN.tokens);
organisations.setActiveOrganisation(SIGN_IN.organisation);
const files = await import('/app/files/index.ts');
const { api } = await import('/app/api/index.ts');
const lines = [];
for (let round = 1; round <= 3; round++) {
  const target = await files.presignUpload({ fileName: 'raw.bin', mimeType: 'application/octet-stream', size: file.size, category: 'attachment', sha256: '0'.repeat(64) });
  let t = performance.now();
  const status = await new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('PUT', target.uploadUrl);
    request.onload = () => resolve(request.status);
    request.onerror = reject;
    request.send(file);
  });
  const putMs = performance.now() - t;
  t = performance.now();
  const hash = await files.sha256OfBlob(file);
  const hashMs = performance.now() - t;
  t = performance.now();
  const record = await files.uploadFile(file);
  const uploadMs = performance.now() - t;
  await api.deleteFile(record.id);
  if (status !== 200 || record.size !== file.size || !hash) throw new Error(`round ${round} failed`);
  lines.push(`round ${round}: uploadFile ${uploadMs.toFixed(0)} ms (hash alone ${hashMs.toFixed(0)} ms), plain PUT ${putMs.toFixed(0)} ms, ratio ${(uploadMs / putMs).toFixed(2)}`);
}
return lines.join('\n');

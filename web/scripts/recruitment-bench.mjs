// Benchmark of the talent pool with 5,000 candidates and 15,000 applications: deriving the rows
// (goal under 50 ms), one search keystroke over them (goal under 16 ms) and talent-pool.csv (goal
// under 200 ms). Medians of repeated runs in Node.
// Usage (from web/): node scripts/recruitment-bench.mjs
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const lib = resolve(webRoot, 'recruitment/lib');
const entry = `
  export { talentRow, talentCsv, talentSearchFields, TALENT_TABS } from '${lib}/talent.ts';
`;
const bundle = await build({
  stdin: { contents: entry, resolveDir: lib, loader: 'js' },
  bundle: true, write: false, format: 'esm', platform: 'neutral',
  alias: { '@zentrova-one/kit': resolve(webRoot, 'packages/kit/src/csv.ts') },
  logLevel: 'warning',
});
const { talentRow, talentCsv, talentSearchFields, TALENT_TABS } = await import(`data:text/javascript;base64,${Buffer.from(bundle.outputFiles[0].text).toString('base64')}`);

const STAGES = ['applied', 'screening', 'shortlisted', 'interview', 'evaluation', 'offer', 'hired', 'rejected'];
const SKILLS = ['Go', 'SQL', 'React', 'TypeScript', 'AWS', 'Figma', 'Python', 'Docker'];
const now = Date.now();
const candidates = Array.from({ length: 5000 }, (_, i) => ({
  id: `c${i}`, name: `Candidate ${i}, Jr`, email: `c${i}@example.test`, phone: i % 3 ? '+91 98' : null, location: ['Pune', 'Berlin', 'Remote'][i % 3],
  source: 'LinkedIn', status: i % 17 ? 'screening' : 'archived', createdAt: new Date(now - (i % 700) * 86_400_000).toISOString(),
  applications: Array.from({ length: 3 }, (_, j) => ({
    id: `a${i}-${j}`, candidateId: `c${i}`, jobOpeningId: `j${(i + j) % 40}`, jobOpening: { id: `j${(i + j) % 40}`, title: `Job ${(i + j) % 40}` },
    stage: STAGES[(i + j) % STAGES.length], createdAt: new Date(now - (i + j) * 3_600_000).toISOString(),
    screeningResult: { status: 'ai_generated', skillsFound: [SKILLS[(i + j) % 8], { name: SKILLS[(i + 2 * j) % 8] }] },
    hiringDecision: j === 0 && i % 5 === 0 ? { id: `d${i}`, applicationId: `a${i}-0`, decision: 'hold', rationale: 'later', createdAt: new Date(now).toISOString() } : null,
  })),
}));

const median = (runs, fn) => {
  const times = [];
  let out;
  for (let r = 0; r < runs; r++) {
    const t = performance.now();
    out = fn(r);
    times.push(performance.now() - t);
  }
  times.sort((a, b) => a - b);
  return { ms: times[Math.floor(times.length / 2)], out };
};

const derive = median(15, () => candidates.map((c) => talentRow(c, now)));
const rows = derive.out;
const active = TALENT_TABS[0].test;
const keystroke = median(30, (r) => {
  const q = `candidate ${r * 37}`.toLowerCase();
  return rows.filter((row) => talentSearchFields(row).some((f) => (f ?? '').toLowerCase().includes(q))).filter(active);
});
const csv = median(15, () => talentCsv(rows));
console.log('Talent pool, 5,000 candidates with 15,000 applications (median ms):');
console.log(`  rows derived            ${derive.ms.toFixed(2)}   (goal < 50)`);
console.log(`  one search keystroke    ${keystroke.ms.toFixed(2)}   (goal < 16)`);
console.log(`  talent-pool.csv         ${csv.ms.toFixed(2)}   (goal < 200, ${(csv.out.length / 1024).toFixed(0)} KiB)`);

// Benchmark of the employees page and the employee import, on their pure logic:
// - 10,000 employees and 2,000 draft rows, filtered and sorted once per keystroke of a typed name
//   (each keystroke runs the whole filter, sort and draft merge; goal under 16 ms a keystroke);
// - reading and checking a 5,000-row import file (CSV reading, header mapping, lookups, warnings).
// Prints medians over repeated runs. Usage (from web/): npx tsx scripts/people-bench.ts
import { performance } from 'node:perf_hooks';
import { DEFAULT_PAGE_FILTER, draftRows, pageRows, prepareDrafts, prepareEmployees, type PageFilter } from '../hr/lib/people/directory';
import { checkImport, importLookups, readCsv } from '../hr/lib/people/import_file';
import type { Employee } from '../hr/types';

const FIRST = ['Asha', 'Bala', 'Chen', 'Divya', 'Emeka', 'Farah', 'Gita', 'Hugo', 'Ines', 'Jonas'];
const LAST = ['Rao', 'Krishnan', 'Li', 'Menon', 'Obi', 'Khan', 'Iyer', 'Silva', 'Costa', 'Berg'];
const TITLES = ['Engineer', 'Analyst', 'Manager', 'Designer', 'Recruiter'];
const now = Date.parse('2026-12-18T12:00:00Z');
const day = (n: number) => new Date(now - n * 86_400_000).toISOString().slice(0, 10);

const employees: Employee[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `e${i}`, userId: `u${i}`, firstName: `${FIRST[i % 10]}${i % 97}`, lastName: `${LAST[(i * 7) % 10]}${i % 13}`,
  status: i % 11 === 0 ? 'inactive' : 'active', joiningDate: day(i % 700), designation: { title: TITLES[i % 5] },
  offboardingCases: i % 53 === 0 ? [{ status: 'in_progress' }] : [],
}));
const members = Array.from({ length: 2_000 }, (_, i) => ({ id: `m${i}`, userId: `d${i}`, role: { name: 'member', roleCategory: 'member' }, createdAt: new Date(now - (i % 120) * 86_400_000).toISOString() }));
const users = members.map((m, i) => ({ id: m.userId, email: `draft${i}@acme.test`, firstName: i % 3 ? `${FIRST[i % 10]}d${i}` : null }));

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
const p95 = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)]!;

function keystrokes(label: string, base: Partial<PageFilter>) {
  const prepared = prepareEmployees(employees);
  const drafts = prepareDrafts(draftRows(members, employees, users));
  const typed = 'ashar';
  const times: number[] = [];
  const t0 = performance.now();
  pageRows(prepared, drafts, { ...DEFAULT_PAGE_FILTER, ...base }, now);
  const first = performance.now() - t0;
  for (let round = 0; round < 20; round++) {
    for (let k = 0; k <= typed.length; k++) {
      const t1 = performance.now();
      pageRows(prepared, drafts, { ...DEFAULT_PAGE_FILTER, ...base, search: typed.slice(0, k) }, now);
      times.push(performance.now() - t1);
    }
  }
  console.log(`${label}: first view of this order (sorts the list once) ${first.toFixed(2)} ms`);
  console.log(`${label}: median ${median(times).toFixed(2)} ms, 95th percentile ${p95(times).toFixed(2)} ms a keystroke (${times.length} keystrokes)`);
}

function preparing() {
  const times: number[] = [];
  for (let i = 0; i < 10; i++) {
    const t0 = performance.now();
    prepareEmployees(employees);
    prepareDrafts(draftRows(members, employees, users));
    times.push(performance.now() - t0);
  }
  console.log(`preparing 10,000 employees and 2,000 drafts (once per list change): median ${median(times).toFixed(2)} ms`);
}

function importing() {
  const header = 'First Name,Last Name,Work Email,Personal Email,Phone,Department,Designation,Manager Email,Joining Date,Employment Type,Gender,Employee No,Address,Emergency Contact,Emergency Phone';
  const lines = [header];
  for (let i = 0; i < 5_000; i++) {
    lines.push([
      FIRST[i % 10], LAST[i % 10], `p${i}@acme.test`, `p${i}@home.test`, `+91 98${String(i).padStart(8, '0')}`, i % 17 === 0 ? 'Unknown' : 'Engineering',
      TITLES[i % 5], i % 5 === 0 ? 'boss@acme.test' : '', day(i % 900), i % 23 === 0 ? 'Freelancer' : 'Full-Time', i % 2 ? 'female' : 'male', `E-${i}`,
      `"${i}, Main Road, ""Block"" B"`, 'Kin', '+91 90000 00000',
    ].join(','));
  }
  const text = lines.join('\r\n');
  const lookups = importLookups([{ id: 'd1', name: 'Engineering' }], TITLES.map((t, i) => ({ id: `t${i}`, title: t })), [{ id: 'b', workEmail: 'boss@acme.test' }]);
  const times: number[] = [];
  let warnings = 0;
  for (let i = 0; i < 15; i++) {
    const t0 = performance.now();
    const checked = checkImport(readCsv(text), lookups);
    times.push(performance.now() - t0);
    warnings = checked.warnings.length;
  }
  console.log(`reading and checking a 5,000-row file (${(text.length / 1024).toFixed(0)} KiB, ${warnings} warnings): median ${median(times).toFixed(1)} ms`);
}

preparing();
keystrokes('search by name, name A–Z, all statuses (drafts merged)', {});
keystrokes('search by name, newest joiners, last 90 days', { sort: 'newest', joined: '90' });
keystrokes('search by name, Z–A, active, one designation', { sort: 'name-desc', status: 'active', designation: 'Engineer' });
importing();

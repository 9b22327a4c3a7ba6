// Projects workspace at size: 50 projects (about 200 queries) to a settled page, and the board's drag frame time with 2,000 tasks.
// The projects and tasks are made through the server's own calls, so every query of the page goes to the
// development server on loopback. Run (servers started as e2e/run-browser.sh does):
//   npx playwright test -c browser/bench.config.ts projects.bench.ts
// ZO_BENCH_TRACE=<file> also writes the drag's performance trace, and <file>.workspace.json that of the page's
// loading (open them in the browser's developer tools).
import { writeFileSync } from 'node:fs';
import { test, type Browser, type Page, type Request } from '@playwright/test';
import { API_URL, resetServer } from './server';
import { signInAs, type Who } from './signin_steps';

test.beforeEach(resetServer);

const PROJECTS = 50;
const TASKS_EACH = 40;
const MOVES = 200;
const STATUSES = ['backlog', 'todo', 'in_progress', 'in_review', 'blocked', 'done'];

/** Signs a seeded member in on a page of its own and hands back the headers its calls carry. */
async function signedInPage(browser: Browser, who: Who): Promise<{ page: Page; headers: Record<string, string> }> {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const headers: Record<string, string> = {};
  page.on('request', (request) => {
    const sent = request.headers();
    if (sent.authorization && sent['x-organisation-id']) Object.assign(headers, { authorization: sent.authorization, 'x-organisation-id': sent['x-organisation-id'] });
  });
  await signInAs(page, who);
  return { page, headers };
}

async function call(headers: Record<string, string>, method: string, path: string, body?: unknown): Promise<unknown> {
  const res = await fetch(`${API_URL}${path}`, { method, headers: { ...headers, 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

/** Mike Member in the seed. */
const MEMBER_ID = '2eaa2a72-bcf8-413a-bdae-e78e2f07a173';

/** 50 projects of 40 tasks each, made by an administrator with the member in every one. */
async function seed(headers: Record<string, string>): Promise<void> {
  const ids: string[] = [];
  for (let i = 0; i < PROJECTS; i++) {
    ids.push(((await call(headers, 'POST', '/projects', { name: `Project ${i}`, description: 'Bench', memberIds: [MEMBER_ID] })) as { id: string }).id);
  }
  const bodies = ids.flatMap((projectId) =>
    Array.from({ length: TASKS_EACH }, (_, j) => ({
      projectId, title: `Task ${j}`, status: STATUSES[j % 6], priority: 'medium', dueDate: `2027-01-${String((j % 28) + 1).padStart(2, '0')}`,
    })),
  );
  for (let i = 0; i < bodies.length; i += 50) await Promise.all(bodies.slice(i, i + 50).map((body) => call(headers, 'POST', '/tasks', body)));
}

const quantile = (sorted: number[], q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
const figures = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `p50 ${quantile(sorted, 0.5).toFixed(1)} ms, p95 ${quantile(sorted, 0.95).toFixed(1)} ms, max ${sorted.at(-1)!.toFixed(1)} ms`;
};

interface TraceEvent { name: string; ph: string; ts: number; dur?: number; pid: number; tid: number; args?: { name?: string; data?: { type?: string } } }

/**
 * The renderer main thread's work per frame during the drag, from the trace: every top-level task
 * between one frame's commit and the next is charged to the later frame. A frame whose work stays
 * under 16 ms is drawn on time at 60 frames a second.
 */
function mainThreadPerFrame(events: TraceEvent[]): number[] {
  const dragovers = events.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'dragover');
  if (dragovers.length === 0) return [];
  const { pid, tid } = dragovers[0]!;
  const own = events.filter((e) => e.pid === pid && e.tid === tid).sort((a, b) => a.ts - b.ts);
  const first = dragovers[0]!.ts;
  const last = dragovers.at(-1)!.ts;
  const tasks = own.filter((e) => e.ph === 'X' && (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask') && e.ts >= first - 50_000 && e.ts <= last);
  const commits = own.filter((e) => e.name === 'Commit' && e.ts >= first && e.ts <= last + 100_000).map((e) => e.ts);
  const perFrame: number[] = [];
  let t = 0;
  let frameStart = first - 50_000;
  for (const commit of commits) {
    let busy = 0;
    // Nested tasks (a task run inside another) are counted once, through their outermost task.
    let coveredTo = frameStart;
    for (; t < tasks.length && tasks[t]!.ts < commit; t++) {
      const task = tasks[t]!;
      const end = task.ts + (task.dur ?? 0);
      if (end <= coveredTo) continue;
      busy += end - Math.max(task.ts, coveredTo);
      coveredTo = end;
    }
    // Only frames with a drag move in them count.
    if (dragovers.some((d) => d.ts >= frameStart && d.ts < commit)) perFrame.push(busy / 1000);
    frameStart = commit;
  }
  return perFrame;
}

test('projects workspace with 50 projects and a board of 2,000 tasks', async ({ browser }) => {
  const seeder = await signedInPage(browser, 'admin');
  await seed(seeder.headers);
  await seeder.page.context().close();

  const { page, headers } = await signedInPage(browser, 'member');
  const shown = ((await call(headers, 'GET', '/projects')) as unknown[]).length;
  const nav = page.getByRole('navigation', { name: 'Navigation' });
  // Settled: every project shown and every projects call the page made (the list, and the tasks,
  // milestones, sprints and activity of each project) answered. The time is that of the last answer
  // as the browser took it in (its own timing), from the click.
  const inFlight = new Set<Request>();
  let lastAnswer = 0;
  let calls = 0;
  const isCall = (request: Request) => request.url().startsWith(`${API_URL}/projects`);
  page.on('request', (request) => {
    if (!isCall(request)) return;
    inFlight.add(request);
    calls++;
  });
  const answered = (request: Request) => {
    if (!inFlight.delete(request)) return;
    const timing = request.timing();
    lastAnswer = Math.max(lastAnswer, timing.startTime + timing.responseEnd);
  };
  page.on('requestfinished', answered);
  page.on('requestfailed', answered);
  const traceTo = process.env.ZO_BENCH_TRACE;
  if (traceTo) await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'blink', 'v8.execute', 'disabled-by-default-v8.cpu_profiler'] });
  // Quiet for half a second: no such call in flight and none started.
  const quiet = async () => {
    for (let still = 0, seen = calls; still < 500; ) {
      await page.waitForTimeout(50);
      still = inFlight.size === 0 && calls === seen ? still + 50 : 0;
      seen = calls;
    }
  };
  await quiet();
  calls = 0;
  lastAnswer = 0;
  const started = Date.now();
  await nav.getByRole('button', { name: 'My Projects', exact: true }).click();
  await page.waitForFunction((n) => document.querySelectorAll('[data-project-id]').length === n && !document.querySelector('[aria-busy="true"]'), shown);
  const shownAt = Date.now() - started;
  await quiet();
  if (traceTo) writeFileSync(`${traceTo}.workspace.json`, await browser.stopTracing());
  console.log(`workspace with ${shown} projects (${PROJECTS} of ${TASKS_EACH} tasks each): projects shown in ${shownAt} ms, settled (${calls} calls answered) in ${Math.round(lastAnswer - started)} ms`);

  await nav.getByRole('button', { name: 'My Tasks', exact: true }).click();
  // Columns render only their visible cards: wait for the column counts to hold every task.
  await page.waitForFunction(
    (n) => [...document.querySelectorAll<HTMLElement>('section[data-column]')].reduce((sum, s) => sum + Number(s.dataset.count), 0) >= n,
    PROJECTS * TASKS_EACH,
  );
  const total = await page.evaluate(() => [...document.querySelectorAll<HTMLElement>('section[data-column]')].reduce((sum, s) => sum + Number(s.dataset.count), 0));

  // A real drag through the browser's input: the pointer picks up the first card of "To Do" and
  // sweeps over the cards of every column, one move a frame, as a hand would. The browser fires
  // "dragover" for moves that stay over one element (a move onto another fires "dragenter"), so the
  // pointer takes a few steps down each card's left edge, its padding, before going on to the next.
  const targets = await page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('section[data-column] article')]
      .map((card) => card.getBoundingClientRect())
      .filter((r) => r.top > 0 && r.bottom < innerHeight && r.right < innerWidth)
      .map((r) => ({ x: r.left + 4, top: r.top + 4, bottom: r.bottom - 4 })),
  );
  const from = page.locator('section[data-column="todo"] article').first();
  const box = (await from.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 10, box.y + box.height / 2 + 10, { steps: 3 });
  await page.evaluate(() => {
    const w = window as unknown as { frameDeltas: number[]; recording: boolean };
    w.frameDeltas = [];
    w.recording = true;
    let last = performance.now();
    const tick = (now: number) => {
      w.frameDeltas.push(now - last);
      last = now;
      if (w.recording) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'blink', 'cc'] });
  const STEPS = 5;
  for (let i = 0; i < MOVES; i++) {
    const target = targets[(Math.floor(i / STEPS) * 7) % targets.length]!;
    const step = i % STEPS;
    await page.mouse.move(target.x + (step % 2), target.top + ((target.bottom - target.top) * step) / (STEPS - 1));
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  const trace = await browser.stopTracing();
  const deltas = await page.evaluate(() => {
    const w = window as unknown as { frameDeltas: number[]; recording: boolean };
    w.recording = false;
    return w.frameDeltas.slice(1);
  });
  // Dropped on its own column: the drop itself is not measured.
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 2 });
  await page.mouse.up();
  if (traceTo) writeFileSync(traceTo, trace);

  const perFrame = mainThreadPerFrame((JSON.parse(trace.toString()) as { traceEvents: TraceEvent[] }).traceEvents);
  const late = deltas.filter((d) => d > 20).length;
  console.log(`board with ${total} tasks, ${MOVES} drag moves: animation frame interval ${figures(deltas)} (${late} of ${deltas.length} frames over 20 ms)`);
  if (perFrame.length > 0) console.log(`board drag: main thread per frame with a move (${perFrame.length} frames) ${figures(perFrame)}`);
  else console.log('board drag: no drag-over events in the trace');
});

// Projects workspace at size: 50 projects (about 200 queries) to a settled page, and the board's drag frame time with 2,000 tasks.
// Run: e2e/run-browser.sh is not needed for figures only; start the servers as it does and run
//   npx playwright test -c browser/bench.config.ts projects.bench.ts
import { test } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';

test.beforeEach(resetServer);

const PROJECTS = 50;
const TASKS_EACH = 40;

test('projects workspace with 50 projects and a board of 2,000 tasks', async ({ browser }) => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const id = (i: number) => `b0000000-0000-4000-8000-${String(i).padStart(12, '0')}`;
  const projects = Array.from({ length: PROJECTS }, (_, i) => ({
    id: id(i), name: `Project ${i}`, description: 'Bench', status: 'active', archivedAt: null, isTemplate: false, clientId: null, ownerId: null,
    members: [], workspaceId: null, startDate: null, targetDate: null, createdAt: null,
  }));
  const statuses = ['backlog', 'todo', 'in_progress', 'in_review', 'blocked', 'done'];
  await context.route(/\/projects$/, (route) => route.fulfill({ json: projects }));
  await context.route(/\/projects\/[^/]+\/tasks$/, (route) => {
    const projectId = route.request().url().split('/').at(-2)!;
    route.fulfill({
      json: Array.from({ length: TASKS_EACH }, (_, j) => ({
        id: `${projectId}-t${j}`, projectId, title: `Task ${j}`, status: statuses[j % 6], priority: 'medium', completedAt: null,
        dueDate: `2027-01-${String((j % 28) + 1).padStart(2, '0')}`,
      })),
    });
  });
  await context.route(/\/projects\/[^/]+\/(milestones|sprints)$/, (route) => route.fulfill({ json: [] }));
  await context.route(/\/projects\/[^/]+\/activity/, (route) => route.fulfill({ json: { items: [] } }));

  // The answers are routed before signing in, so the home page's projects list is already the large one.
  const page = await context.newPage();
  await signInAs(page, 'member');
  const nav = page.getByRole('navigation', { name: 'Navigation' });
  const started = Date.now();
  await nav.getByRole('button', { name: 'My Projects', exact: true }).click();
  await page.waitForFunction((n) => document.querySelectorAll('[data-project-id]').length === n && !document.querySelector('[aria-busy="true"]'), PROJECTS);
  await page.waitForLoadState('networkidle');
  console.log(`workspace settled with ${PROJECTS} projects in ${Date.now() - started} ms`);

  await nav.getByRole('button', { name: 'My Tasks', exact: true }).click();
  // Columns render only their visible cards: wait for the column counts to hold every task.
  await page.waitForFunction(
    (n) => [...document.querySelectorAll<HTMLElement>('section[data-column]')].reduce((sum, s) => sum + Number(s.dataset.count), 0) === n,
    PROJECTS * TASKS_EACH,
  );
  page.on('console', (message) => /^(idle|handler)/.test(message.text()) && console.log(message.text()));
  const frames = await page.evaluate(async () => {
    const cards = [...document.querySelectorAll<HTMLElement>('section[data-column] article')];
    const data = new DataTransfer();
    cards[0]!.dispatchEvent(new DragEvent('dragstart', { bubbles: true, dataTransfer: data }));
    const times: number[] = [];
    const scripted: number[] = [];
    for (let i = 0; i < 120; i++) {
      const card = cards[(i * 37) % cards.length]!;
      const rect = card.getBoundingClientRect();
      const t0 = performance.now();
      card.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data, clientX: rect.left + 5, clientY: rect.top + (i % 2 ? rect.height - 2 : 2) }));
      // React renders the change before the next frame; a zero-delay task runs after that work.
      await new Promise((resolve) => setTimeout(resolve, 0));
      const handled = performance.now();
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      times.push(performance.now() - t0);
      scripted.push(handled - t0);
    }
    cards[0]!.dispatchEvent(new DragEvent('dragend', { bubbles: true, dataTransfer: data }));
    // What two frames cost with nothing dispatched, for comparison.
    const idle: number[] = [];
    for (let i = 0; i < 30; i++) {
      const t0 = performance.now();
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      idle.push(performance.now() - t0);
    }
    idle.sort((a, b) => a - b);
    console.log(`idle two frames p50 ${idle[15]!.toFixed(1)} ms, p95 ${idle[28]!.toFixed(1)} ms`);
    scripted.sort((a, b) => a - b);
    console.log(`handler and render p50 ${scripted[60]!.toFixed(1)} ms, p95 ${scripted[114]!.toFixed(1)} ms`);
    return times.sort((a, b) => a - b);
  });
  const p = (q: number) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))]!.toFixed(1);
  console.log(`board with ${PROJECTS * TASKS_EACH} tasks: drag-over to painted frame p50 ${p(0.5)} ms, p95 ${p(0.95)} ms`);
});

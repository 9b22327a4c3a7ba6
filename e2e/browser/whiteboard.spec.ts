import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { openBoard } from './whiteboard_steps';
import { snapshot } from './shots';

// Two members on one board: they draw, connect and move shapes and see each other's cursors and
// changes; one goes offline, edits, comes back, and both boards end up the same.


/** Every drawn object with its rectangle, and every connector, as the page shows them. */
async function boardOf(page: Page) {
  return page.evaluate(() => {
    const boxes = [...document.querySelectorAll<HTMLElement>('[data-object-id]')]
      .filter((el) => !el.closest('.opacity-45'))
      .map((el) => `${el.dataset.objectId} ${el.style.left} ${el.style.top} ${el.style.width} ${el.style.height}`);
    const lines = [...document.querySelectorAll<SVGElement>('[data-connector-id]')].map((el) => el.dataset.connectorId ?? '');
    return { boxes: boxes.sort(), lines: lines.sort() };
  });
}

async function centreOf(page: Page, selector: string) {
  const box = (await page.locator(selector).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3, { steps: 4 });
  await page.mouse.move(to.x, to.y, { steps: 6 });
  await page.mouse.up();
}

test.beforeEach(async () => {
  await resetServer();
});

test('two members draw, connect and move shapes together, and one catches up after going offline', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member', { width: 1400, height: 900 }, 0);
  const mona = await signInInNewPage(browser, 'manager', { width: 1400, height: 900 }, 1);
  await openBoard(mike);
  await openBoard(mona);

  // Mike places a sticky note; Mona sees it.
  await mike.getByRole('button', { name: 'Sticky', exact: true }).click();
  const canvas = (await mike.getByTestId('whiteboard-canvas').boundingBox())!;
  await mike.mouse.click(canvas.x + 120, canvas.y + 560);
  const sticky = mike.locator('[data-object-type="STICKY"]');
  const before = (await boardOf(mona)).boxes.length;
  await expect.poll(async () => (await boardOf(mona)).boxes.length, { timeout: 30_000 }).toBe(before + 1);

  // Mona sees Mike's cursor with his name.
  await mike.mouse.move(canvas.x + 600, canvas.y + 600, { steps: 5 });
  await expect(mona.locator('[data-remote-cursor]')).toContainText('Mike Member', { timeout: 30_000 });

  // Mike connects his sticky to the goal shape with a connect dot; Mona sees the connector.
  const stickyId = (await sticky.last().getAttribute('data-object-id'))!;
  await mike.getByRole('button', { name: 'Select' }).click();
  await mike.locator(`[data-object-id="${stickyId}"]`).click();
  const dot = await centreOf(mike, `[data-dot="${stickyId}:e"]`);
  const goal = await centreOf(mike, '[data-object-id="seed-goal"]');
  await drag(mike, dot, goal);
  await expect.poll(async () => (await boardOf(mona)).lines.length, { timeout: 30_000 }).toBe(3);

  // Mona moves the press-kit shape; Mike sees it move.
  const shape = await centreOf(mona, '[data-object-id="seed-shape"]');
  await drag(mona, shape, { x: shape.x + 40, y: shape.y + 160 });
  await expect.poll(async () => mike.locator('[data-object-id="seed-shape"]').evaluate((el) => (el as HTMLElement).style.top), { timeout: 30_000 })
    .not.toBe('150px');
  await snapshot(mona, 'whiteboard-two-members.png');

  // Mike goes offline and moves his sticky; Mona meanwhile moves the idea sticky.
  await mike.context().setOffline(true);
  const mine = await centreOf(mike, `[data-object-id="${stickyId}"]`);
  await drag(mike, mine, { x: mine.x + 200, y: mine.y - 40 });
  const idea = await centreOf(mona, '[data-object-id="seed-idea"]');
  await drag(mona, idea, { x: idea.x, y: idea.y + 60 });
  await mike.waitForTimeout(2000);
  await mike.context().setOffline(false);

  // Back online, both boards match.
  await expect.poll(async () => JSON.stringify(await boardOf(mike)) === JSON.stringify(await boardOf(mona)), { timeout: 30_000 }).toBe(true);
  const board = await boardOf(mona);
  expect(board.boxes.some((b) => b.startsWith(stickyId))).toBe(true);
  await snapshot(mike, 'whiteboard-after-reconnect.png');
});

test('the AI tab generates a diagram that arrives on the board, and the presenter shows the frame with its connectors', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member', { width: 1400, height: 900 }, 0);
  await openBoard(mike);
  const shapes = mike.locator('[data-object-type="SHAPE"]');
  const before = await shapes.count();

  await expect(mike.getByText('Turn ideas into plans, diagrams and action.')).toBeVisible();
  // What to draw is typed in the panel's own field; "Generate diagram" sends it.
  await mike.getByPlaceholder('e.g. Create a product launch mind map…').fill('checkout: cart, payment, receipt');
  await mike.getByRole('button', { name: /Generate diagram/ }).click();
  await expect(mike.getByText('Created 5 objects (flowchart).')).toBeVisible({ timeout: 30_000 });
  await expect.poll(() => shapes.count(), { timeout: 30_000 }).toBeGreaterThanOrEqual(before + 3);

  await mike.getByRole('button', { name: 'Present' }).click();
  const presenter = mike.getByTestId('presenter');
  await expect(presenter).toContainText('Launch week');
  await expect(presenter.locator('[data-connector-id]')).toHaveCount(2);
  await snapshot(mike, 'whiteboard-presenter.png');
  await mike.keyboard.press('Escape');
  await expect(presenter).toHaveCount(0);
});

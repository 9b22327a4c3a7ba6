// Code workspaces: text not yet saved is never lost without a question when the member leaves.
import { expect, test, type Page } from '@playwright/test';
import { openFile, openWorkspace } from './code_steps';
import { resetServer } from './server';

test.describe.configure({ timeout: 300_000 });
test.beforeEach(async () => resetServer());

const QUESTION = 'Some files have unsaved changes. Leave anyway?';

/** Opens README.md over REST (no live ticket) and types at its end; the save waits 1.5 s. */
async function typeIntoReadme(page: Page, text: string): Promise<void> {
  await openFile(page, 'README.md');
  await expect(page.getByTestId('code-status-bar')).toContainText('Saved');
  await page.locator('.monaco-editor .view-lines').first().click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
  await expect(page.getByTestId('code-status-bar')).toContainText('Unsaved');
}

test('leaving right after typing asks first; staying keeps the text, leaving drops it', async ({ browser }) => {
  const mike = await openWorkspace(browser, 'member', 0);
  await mike.route('**/collab-token', (route) => route.fulfill({ status: 503, json: { message: 'down' } }));
  const saves: string[] = [];
  mike.on('request', (r) => { if (r.method() === 'PUT' && r.url().includes('/files')) saves.push(r.postData() ?? ''); });
  // Saves are held back so the text is still unsaved when the member leaves.
  await mike.route('**/files', async (route) => (route.request().method() === 'PUT' ? new Promise(() => undefined) : route.fallback()));
  await typeIntoReadme(mike, 'Kept by Mike.');

  await mike.getByRole('button', { name: 'Back to Code' }).first().click();
  const dialog = mike.getByTestId('confirm-dialog');
  await expect(dialog).toContainText(QUESTION);
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await expect(mike.getByTestId('code-workspace-page')).toBeVisible();
  await expect(mike.locator('.monaco-editor .view-lines').first()).toContainText('Kept by Mike.');

  await mike.getByRole('button', { name: 'Back to Code' }).first().click();
  await mike.getByTestId('confirm-dialog').getByRole('button', { name: 'Leave' }).click();
  await expect(mike.getByTestId('code-workspaces-page')).toBeVisible();
  // The dropped text was never sent after the member chose to leave.
  const before = saves.length;
  await mike.waitForTimeout(2_000);
  expect(saves.slice(before).filter((body) => body.includes('Kept by Mike.'))).toEqual([]);
});

test('staying lets the save go on; once saved, leaving asks nothing and the text is there on return', async ({ browser }) => {
  const mike = await openWorkspace(browser, 'member', 0);
  await mike.route('**/collab-token', (route) => route.fulfill({ status: 503, json: { message: 'down' } }));
  await typeIntoReadme(mike, 'Saved on the way out.');
  await mike.getByRole('button', { name: 'Back to Code' }).first().click();
  await mike.getByTestId('confirm-dialog').getByRole('button', { name: 'Cancel' }).click();
  // Waiting past the save delay saves as usual; the question no longer comes.
  await expect(mike.getByTestId('code-status-bar')).toContainText('Saved');
  await mike.getByRole('button', { name: 'Back to Code' }).first().click();
  await expect(mike.getByTestId('code-workspaces-page')).toBeVisible();
  await mike.getByTestId('code-workspaces-page').getByText('Website relaunch').click();
  await openFile(mike, 'README.md');
  await expect(mike.locator('.monaco-editor .view-lines').first()).toContainText('Saved on the way out.');
});

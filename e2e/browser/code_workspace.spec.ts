// Code workspaces: two members edit one live file together, a REST save meets a newer version, a suggestion is accepted.
import { expect, test } from '@playwright/test';
import { openFile, openWorkspace } from './code_steps';
import { resetServer } from './server';
import { snapshot } from './shots';


// Two members each sign in and load the editor: slower than one screen on a busy machine.
test.describe.configure({ timeout: 300_000 });
test.beforeEach(async () => resetServer());

test('two members edit one live file and see each other and their text', async ({ browser }) => {
  const olivia = await openWorkspace(browser, 'owner', 0);
  const mike = await openWorkspace(browser, 'member', 0);
  await openFile(olivia, 'src/greet.ts');
  await openFile(mike, 'src/greet.ts');
  await expect(olivia.getByTestId('code-status-bar')).toContainText('Live');
  await expect(olivia.getByTestId('code-peers')).toContainText('editing');
  await expect(mike.getByTestId('code-peers').locator('[title="Olivia Owner"]')).toBeVisible();

  await olivia.locator('.monaco-editor .view-lines').first().click();
  await olivia.keyboard.press('Control+Home');
  await olivia.keyboard.type('// hello from Olivia\n');
  await expect(mike.locator('.monaco-editor .view-lines').first()).toContainText('hello from Olivia');
  // Olivia's caret is drawn in Mike's editor.
  await expect(mike.locator('.yRemoteSelectionHead').first()).toBeAttached();
  await snapshot(mike, 'code_live.png');
});

test('a live file another member deletes stays open for its editor with their text, to save under another path', async ({ browser }) => {
  const olivia = await openWorkspace(browser, 'owner', 0);
  const mike = await openWorkspace(browser, 'member', 0);
  await openFile(mike, 'README.md');
  await expect(mike.getByTestId('code-status-bar')).toContainText('Live');
  const mikesEditor = mike.locator('.monaco-editor .view-lines').first();
  await mikesEditor.click();
  await mike.keyboard.press('Control+End');
  await mike.keyboard.type('Notes from Mike');
  const row = olivia.locator('[data-path="README.md"]');
  await row.hover();
  await row.getByRole('button', { name: 'Delete' }).click();
  const banner = mike.getByTestId('code-lost-banner');
  await expect(banner).toBeVisible({ timeout: 30_000 });
  await expect(mikesEditor).toContainText('Notes from Mike');
  await snapshot(mike, 'code_file_deleted.png');
  await banner.getByLabel('New path').fill('NOTES.md');
  await banner.getByRole('button', { name: 'Save as' }).click();
  await expect(banner).toHaveCount(0);
  await expect(mike.locator('[data-path="NOTES.md"]')).toBeVisible();
  await expect(mike.locator('.monaco-editor .view-lines').first()).toContainText('Notes from Mike', { timeout: 45_000 });
});

test('a suggestion accepted by a writer changes the live file for both members', async ({ browser }) => {
  const olivia = await openWorkspace(browser, 'owner', 0);
  const mike = await openWorkspace(browser, 'member', 0);
  await openFile(olivia, 'src/greet.ts');
  await openFile(mike, 'src/greet.ts');
  // The live copy's first sync replaces the editor's text, and with it a selection made before it.
  for (const page of [olivia, mike]) await expect(page.getByTestId('code-status-bar')).toContainText('Live');
  // Mike selects "Hello" on line 2 and suggests "Hi" from the editor's context menu.
  await mike.locator('.monaco-editor .view-lines').first().click();
  await mike.keyboard.press('Control+Home');
  await mike.keyboard.press('ArrowDown');
  await mike.keyboard.press('End');
  await mike.keyboard.press('Shift+Home');
  // The menu's action does nothing without a selection: it must be drawn before the right click.
  await expect(mike.locator('.monaco-editor .selected-text').first()).toBeAttached();
  await mike.locator('.monaco-editor .view-lines').first().click({ button: 'right', position: { x: 60, y: 26 } });
  await mike.getByText('Suggest change', { exact: true }).click();
  const composer = mike.getByTestId('code-review-composer');
  await expect(composer).toContainText('Suggest change to src/greet.ts:2');
  await composer.getByPlaceholder('Proposed replacement…').fill("  return `Hi, ${name}!`;");
  await composer.getByRole('button', { name: 'Suggest' }).click();
  const suggestion = olivia.getByTestId('code-suggestion');
  await expect(suggestion).toContainText('src/greet.ts:2');
  await suggestion.getByRole('button', { name: 'Accept' }).click();
  for (const page of [olivia, mike]) await expect(page.locator('.monaco-editor .view-lines').first()).toContainText('Hi, ${name}!');
  await snapshot(olivia, 'code_suggestion.png');
});

test('a REST save that meets a newer version shows the banner and keeps the typed text', async ({ browser }) => {
  const mike = await openWorkspace(browser, 'member', 0);
  // Without a ticket the file is read and saved over REST.
  await mike.route('**/collab-token', (route) => route.fulfill({ status: 503, json: { message: 'down' } }));
  await openFile(mike, 'README.md');
  await expect(mike.getByTestId('code-status-bar')).toContainText('Saved');
  // Someone else saves the file first.
  await mike.route('**/files', async (route) => {
    if (route.request().method() !== 'PUT') return route.fallback();
    await route.fulfill({ status: 409, json: { message: 'Version conflict: README.md changed on the server', code: 'CODE_VERSION_CONFLICT' } });
  });
  await mike.locator('.monaco-editor .view-lines').first().click();
  await mike.keyboard.press('Control+End');
  await mike.keyboard.type('Typed by Mike.');
  await mike.keyboard.press('Control+s');
  await expect(mike.getByTestId('code-conflict-banner')).toContainText('This file changed on the server since you opened it.');
  await expect(mike.locator('.monaco-editor .view-lines').first()).toContainText('Typed by Mike.');
  await expect(mike.getByTestId('code-status-bar')).toContainText('Unsaved');
  await snapshot(mike, 'code_conflict.png');
});

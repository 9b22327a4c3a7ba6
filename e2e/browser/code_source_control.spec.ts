// Code workspaces, source control and the terminal: connect the stand-in repository, open a pull request, run commands and see their coloured output live, cancel a run.
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';


async function openWorkspace(page: Page): Promise<void> {
  await page.route('**/auth/preferences', async (route) => {
    if (route.request().method() !== 'GET') return route.fallback();
    const response = await route.fetch();
    await route.fulfill({ response, json: { ...(await response.json()), showCodeWorkspace: true } });
  });
  await signInAs(page, 'owner', 0);
  await page.getByRole('button', { name: 'Code', exact: true }).first().click();
  await page.getByTestId('code-workspaces-page').getByText('Website relaunch').first().click();
  await expect(page.getByTestId('code-workspace-page')).toBeVisible();
}

test.beforeEach(async () => resetServer());

test('connect the repository, open a pull request, run commands with live coloured output and cancel a run', async ({ browser }) => {
  const page = await (await browser.newContext({ viewport: { width: 1500, height: 950 } })).newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await openWorkspace(page);

  // Connect: a new connection from a token, then the repository.
  await page.getByRole('tab', { name: 'Git' }).click();
  await page.getByRole('button', { name: 'Connect repository' }).click();
  await page.getByPlaceholder('GitHub personal access token (repo scope)').fill('ghp_example-token');
  await page.getByRole('button', { name: 'Save connection' }).click();
  await page.getByRole('button', { name: 'Choose repository →' }).click();
  await page.getByRole('button', { name: /acme\/relaunch/ }).click();
  await expect(page.getByTestId('repository-menu')).toHaveText(/relaunch/);

  // A pull request from develop into main.
  await page.getByRole('button', { name: 'New pull request' }).click();
  const form = page.getByTestId('new-pr-form');
  await form.getByPlaceholder('PR title…').fill('Add a farewell');
  await form.getByLabel('source…').selectOption('develop');
  await form.getByLabel('target…').selectOption('main');
  await form.getByRole('button', { name: 'Create PR' }).click();
  await expect(page.getByTestId('pull-requests-panel')).toContainText('#1 Add a farewell');

  // Commands: output in order, colours applied, live.
  const line = page.getByLabel('type a command — runs in the sandbox');
  await line.fill('count 5');
  await line.press('Enter');
  const first = page.getByTestId('terminal-run').first();
  await expect(first.getByTestId('run-status')).toHaveText('succeeded');
  await expect(first.getByTestId('terminal-output')).toHaveText('line 1\nline 2\nline 3\nline 4\nline 5\n');
  await line.fill('colors');
  await line.press('Enter');
  const red = page.getByTestId('terminal-run').nth(1).locator('span', { hasText: /^red$/ });
  await expect(red).toHaveCSS('color', 'rgb(248, 113, 113)');

  // A run that waits for input takes typed lines on its standard input, and stops.
  await line.fill('cat');
  await line.press('Enter');
  const waiting = page.getByTestId('terminal-run').nth(2);
  await expect(waiting.getByTestId('run-status')).toHaveText('running');
  await page.getByPlaceholder('send to stdin…').fill('hello sandbox');
  await page.getByPlaceholder('send to stdin…').press('Enter');
  await expect(waiting.getByTestId('terminal-output')).toContainText('$ hello sandbox');
  await page.getByRole('button', { name: 'Stop' }).click();
  await expect(waiting.getByTestId('run-status')).toHaveText('cancelled');
  await snapshot(page, 'code_source_control.png');
});

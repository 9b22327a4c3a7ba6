// The e-mail client as a member of the shared support mailbox uses it: reading, archiving (and a
// refused archive coming back), replying to all with Undo, scheduling, and forwarding a file.
import type { AddressInfo } from 'node:net';
import { expect, test, type Page } from '@playwright/test';
import { SMTPServer } from 'smtp-server';
import { control, resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

const T = { timeout: 20_000 };

interface Received {
  raw: string;
}

/** An SMTP sink of the test's own: the server's relay for the test. */
let sink: SMTPServer;
let received: Received[] = [];

test.beforeAll(async () => {
  sink = new SMTPServer({
    authOptional: true, disabledCommands: ['STARTTLS'], logger: false,
    onData(stream, _session, done) {
      let raw = '';
      stream.on('data', (c: Buffer) => (raw += c.toString('utf8')));
      stream.on('end', () => {
        received.push({ raw });
        done();
      });
    },
  });
  await new Promise<void>((ok) => sink.listen(0, '127.0.0.1', ok));
});
test.afterAll(async () => new Promise<void>((ok) => sink.close(() => ok())));
test.beforeEach(async () => {
  await resetServer();
  received = [];
  await control('email/relay', { relay: `127.0.0.1:${(sink.server.address() as AddressInfo).port}` });
});

const header = (raw: string, name: string) => new RegExp(`^${name}: *(.*(?:\\r?\\n[ \\t].*)*)`, 'im').exec(raw)?.[1]?.replace(/\r?\n[ \t]+/g, ' ') ?? null;

async function openEmail(page: Page) {
  await page.setViewportSize({ width: 1400, height: 900 });
  await signInAs(page, 'member');
  await page.getByRole('button', { name: 'Email', exact: true }).or(page.getByRole('link', { name: 'Email', exact: true })).first().click();
  await expect(page.getByRole('heading', { name: 'Email' })).toBeVisible(T);
  // Mike's own mailbox is first; the shared support mailbox is the second.
  await page.getByLabel('Mailbox').selectOption({ label: 'support@acme.test' });
  await expect(page.getByRole('listitem', { name: 'Order #1042 has not arrived' })).toBeVisible(T);
}

const inbox = (page: Page) => page.getByRole('navigation', { name: 'Mail folders' }).getByRole('button', { name: /^Inbox/ });

test('a member reads an unread thread and the count drops; a refused archive brings the threads back', async ({ page }) => {
  await openEmail(page);
  await expect(inbox(page)).toContainText('2', T);
  await snapshot(page, 'email_inbox.png');

  await page.getByRole('listitem', { name: 'Order #1042 has not arrived' }).click();
  await expect(page.getByRole('heading', { name: 'Order #1042 has not arrived' })).toBeVisible(T);
  await expect(page.getByText('2 messages')).toBeVisible();
  await expect(inbox(page)).toContainText('1', T);
  await snapshot(page, 'email_reader.png');
  await page.getByRole('button', { name: 'Back' }).click();

  // The newsletter's script, form and tracking image never reach the page.
  await page.getByRole('listitem', { name: 'Contoso quarterly newsletter' }).click();
  const body = page.getByTestId('message-body');
  await expect(body.getByRole('link', { name: 'the full story' })).toHaveAttribute('target', '_blank', T);
  await expect(body.locator('script, form, input')).toHaveCount(0);
  await expect(body.locator('img')).not.toHaveAttribute('src', /tracker/);
  await expect(page.getByText('Remote images are hidden to protect your privacy.')).toBeVisible();
  await page.getByRole('button', { name: 'Back' }).click();

  const rows = page.getByRole('list', { name: 'Threads' });
  await rows.getByRole('listitem', { name: 'Invoice for March' }).getByRole('checkbox', { name: 'Select' }).check();
  await rows.getByRole('listitem', { name: 'Welcome to the support desk' }).getByRole('checkbox', { name: 'Select' }).check();
  await control('faults', { path: '/email/threads/bulk', method: 'POST', status: 500, body: { message: 'Mail store unavailable', code: 'INTERNAL' }, times: 1 });
  await page.getByRole('toolbar', { name: 'Thread actions' }).getByRole('button', { name: 'Archive' }).click();
  await expect(rows.getByRole('listitem', { name: 'Invoice for March' })).toBeVisible(T);
  await expect(rows.getByRole('listitem', { name: 'Welcome to the support desk' })).toBeVisible(T);

  await rows.getByRole('listitem', { name: 'Invoice for March' }).getByRole('checkbox', { name: 'Select' }).check();
  await rows.getByRole('listitem', { name: 'Welcome to the support desk' }).getByRole('checkbox', { name: 'Select' }).check();
  await page.getByRole('toolbar', { name: 'Thread actions' }).getByRole('button', { name: 'Archive' }).click();
  await expect(rows.getByRole('listitem', { name: 'Invoice for March' })).toHaveCount(0, T);
  await expect(rows.getByRole('listitem', { name: 'Welcome to the support desk' })).toHaveCount(0);
  await page.reload();
});

test('reply all, Undo, send again: the relay receives one message with the right Cc and In-Reply-To', async ({ page }) => {
  await openEmail(page);
  await page.getByRole('listitem', { name: 'Order #1042 has not arrived' }).click();
  const last = page.getByRole('article').last();
  await last.getByRole('button', { name: 'Reply all' }).click();
  const composer = page.getByRole('dialog', { name: /^Reply — Re: Order #1042/ });
  await expect(composer).toBeVisible(T);
  await expect(composer.getByText('Tom Buyer')).toBeVisible();
  await composer.locator('.ProseMirror').click();
  await page.keyboard.type('It ships today.');
  await snapshot(page, 'email_composer.png');
  await composer.getByRole('button', { name: 'Send', exact: true }).click();
  await composer.getByRole('button', { name: 'Undo' }).click();
  await expect(composer.getByRole('button', { name: 'Undo' })).toHaveCount(0, T);
  await expect(composer).toBeVisible();
  // Well past the undo window: nothing went out.
  await control('hrms/clock', { now: new Date(Date.now() + 60_000).toISOString() });
  await control('email/tick', {});
  expect(received).toHaveLength(0);
  await control('hrms/clock', { now: null });

  await composer.getByRole('button', { name: 'Send', exact: true }).click();
  await expect(composer.getByRole('button', { name: 'Undo' })).toBeVisible(T);
  await control('hrms/clock', { now: new Date(Date.now() + 15_000).toISOString() });
  await expect.poll(() => received.length, T).toBe(1);
  const raw = received[0].raw;
  expect(header(raw, 'Cc')).toContain('tom@northwind.test');
  expect(header(raw, 'To')).toContain('nora@northwind.test');
  expect(header(raw, 'In-Reply-To')).toBe('<000001.1@northwind.test>');
  expect(raw).toContain('It ships today.');
  await expect(composer).toHaveCount(0, { timeout: 15_000 });
});

test('a scheduled message waits under Scheduled and goes out when the clock passes its time', async ({ page }) => {
  await openEmail(page);
  await page.getByRole('button', { name: 'Compose' }).click();
  const composer = page.getByRole('dialog', { name: 'New Message' });
  await composer.getByRole('textbox', { name: 'To' }).fill('Nora Client <nora@northwind.test>');
  await composer.getByRole('textbox', { name: 'To' }).press('Enter');
  await expect(composer.getByText('Nora Client')).toBeVisible();
  await composer.getByRole('textbox', { name: 'Subject' }).fill('Planned visit');
  await composer.getByRole('button', { name: 'Schedule send' }).click();
  const at = new Date(Date.now() + 3 * 3_600_000);
  const local = new Date(at.getTime() - at.getTimezoneOffset() * 60_000).toISOString().slice(0, 16);
  await composer.getByLabel('Schedule send:').fill(local);
  await expect(composer).toHaveCount(0, T);

  await page.getByRole('navigation', { name: 'Mail folders' }).getByRole('button', { name: /^Scheduled/ }).click();
  await expect(page.getByRole('list', { name: 'Scheduled' }).getByText('Planned visit')).toBeVisible(T);
  await control('email/tick', {});
  expect(received).toHaveLength(0);
  await control('hrms/clock', { now: new Date(at.getTime() + 60_000).toISOString() });
  await expect.poll(() => received.length, T).toBe(1);
  expect(header(received[0].raw, 'Subject')).toBe('Planned visit');
  await control('hrms/clock', { now: null });
});

test('forwarding a message with an inline image and a file sends only the file', async ({ page }) => {
  await openEmail(page);
  await page.getByRole('listitem', { name: 'Invoice for March' }).click();
  await page.getByRole('article').last().getByRole('button', { name: 'Forward' }).click();
  const composer = page.getByRole('dialog', { name: /^Forward — Fwd: Invoice for March/ });
  await expect(composer.getByText('invoice-march.pdf')).toBeVisible(T);
  await expect(composer.getByText('Copying')).toHaveCount(0, T);
  await expect(composer.getByText('logo.png')).toHaveCount(0);
  await composer.getByRole('textbox', { name: 'To' }).fill('accounts@fabrikam.test');
  await composer.getByRole('textbox', { name: 'To' }).press('Enter');
  await composer.getByRole('button', { name: 'Send', exact: true }).click();
  await expect(composer.getByRole('button', { name: 'Undo' })).toBeVisible(T);
  await control('hrms/clock', { now: new Date(Date.now() + 15_000).toISOString() });
  await expect.poll(() => received.length, T).toBe(1);
  const raw = received[0].raw;
  expect(raw).toContain('filename=invoice-march.pdf');
  expect(raw).not.toContain('logo.png');
  await control('hrms/clock', { now: null });
});

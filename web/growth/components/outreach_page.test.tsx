import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { OutreachMessage, OutreachReply } from '../types';
import { GrowthOutreach } from './outreach_page';

const message = (id: string, extra: Partial<OutreachMessage> = {}): OutreachMessage => ({
  id, companyId: 'gco-1', company: { name: 'Nimbus Labs', stage: 'READY' }, contact: { name: 'Asha Nair', email: 'asha@nimbus.example' }, campaign: null,
  subject: `Subject ${id}`, body: 'Hi Asha,', status: 'PENDING_APPROVAL', error: null, createdAt: '2026-01-01T00:00:00Z', sentAt: null, bouncedAt: null, ...extra,
});

const paged = (items: OutreachMessage[]) => answer(200, { items, total: items.length, page: 1, totalPages: 1 });

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><GrowthOutreach /></QueryClientProvider>);
  return client;
}

it('a pending row without an address cannot be sent; a refused send leaves the server\'s reason on the row', async () => {
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([message('m1'), message('m2', { contact: { name: 'Info', email: null } })]),
    'GET /growth/outreach/suppression': answer(200, []),
    'POST /growth/outreach/messages/m1/send': answer(409, { message: 'Only an approved message can be sent: approve it first' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  const noEmail = within(await screen.findByTestId('pending-m2'));
  expect(noEmail.getByText('no email')).toBeTruthy();
  expect((noEmail.getByRole('button', { name: 'Send' }) as HTMLButtonElement).disabled).toBe(true);
  expect(screen.getByRole('tab', { name: 'Approval queue (2)' })).toBeTruthy();
  const row = within(screen.getByTestId('pending-m1'));
  await user.click(row.getByRole('button', { name: 'Send' }));
  expect(await row.findByRole('alert')).toHaveProperty('textContent', 'Only an approved message can be sent: approve it first.');
  expect(server.to('POST /growth/outreach/messages/m1/send')).toHaveLength(1);
  toasts.stop();
});

it('approving refreshes every cached query and toasts "Approved"', async () => {
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([message('m1')]),
    'GET /growth/outreach/suppression': answer(200, []),
    'POST /growth/outreach/messages/m1/approve': answer(200, { ok: true }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  const client = show();
  client.setQueryData(['campaign', 'elsewhere'], { id: 'elsewhere' });
  await user.click(within(await screen.findByTestId('pending-m1')).getByRole('button', { name: 'Approve' }));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Approved']));
  await waitFor(() => expect(server.to('GET /growth/outreach/suppression')).toHaveLength(2));
  expect(client.getQueryState(['campaign', 'elsewhere'])!.isInvalidated).toBe(true);
  toasts.stop();
});

it('the edit dialog saves subject and body', async () => {
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([message('m1')]),
    'GET /growth/outreach/suppression': answer(200, []),
    'PATCH /growth/outreach/messages/m1': answer(200, { ok: true }),
  });
  const user = userEvent.setup();
  show();
  await user.click(within(await screen.findByTestId('pending-m1')).getByRole('button', { name: 'Edit' }));
  const dialog = await screen.findByRole('dialog', { name: 'Edit message' });
  const subject = within(dialog).getByLabelText('Subject');
  await user.clear(subject);
  await user.type(subject, 'Better subject');
  await user.click(within(dialog).getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(server.to('PATCH /growth/outreach/messages/m1').map((s) => s.body)).toEqual([{ subject: 'Better subject', body: 'Hi Asha,' }]));
});

it('suppression: "Add" needs an "@"; removing an address with "+" sends it percent-encoded', async () => {
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([]),
    'GET /growth/outreach/suppression': answer(200, [{ id: 's1', email: 'asha+sales@nimbus.example', reason: 'manual', source: 'manual', createdAt: '2026-01-01T00:00:00Z' }]),
    'POST /growth/outreach/suppression': answer(201, { ok: true }),
    'DELETE /growth/outreach/suppression/asha%2Bsales%40nimbus.example': answer(200, { ok: true }),
  });
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('tab', { name: 'Suppression (1)' }));
  const field = screen.getByLabelText('Email to suppress');
  await user.type(field, 'nobody');
  expect((screen.getByRole('button', { name: 'Add' }) as HTMLButtonElement).disabled).toBe(true);
  await user.type(field, '@x.example');
  await user.click(screen.getByRole('button', { name: 'Add' }));
  await waitFor(() => expect(server.to('POST /growth/outreach/suppression').map((s) => s.body)).toEqual([{ email: 'nobody@x.example', reason: 'manual' }]));
  await waitFor(() => expect((field as HTMLInputElement).value).toBe(''));
  await user.click(screen.getByRole('button', { name: 'Remove' }));
  await waitFor(() => expect(server.to('DELETE /growth/outreach/suppression/asha%2Bsales%40nimbus.example')).toHaveLength(1));
});

const reply = (id: string, extra: Partial<OutreachReply> = {}): OutreachReply => ({
  id, company: { id: 'gco-1', name: 'Nimbus Labs', stage: 'REPLIED' }, contact: { name: 'Asha Nair', email: 'asha@nimbus.example' }, body: 'Short', intent: null,
  intentConfidence: null, suggestedNextAction: null, receivedAt: '2026-01-01T00:00:00Z', ...extra,
});

it('the replies tab shows who answered, the cut text with the whole as tooltip, and the intent or "pending…"', async () => {
  const long = `I'd like to see a demo next week.${' We are growing fast.'.repeat(8)}`;
  installFakeRoutes({
    'GET /growth/outreach/messages': paged([]),
    'GET /growth/outreach/suppression': answer(200, []),
    'GET /growth/outreach/replies': answer(200, {
      items: [reply('r1', { body: long, intent: 'BOOK_DEMO', intentConfidence: 0.85, suggestedNextAction: 'Send a demo booking link' }), reply('r2', { contact: { name: '', email: 'ops@nimbus.example' } })],
      total: 2, page: 1, totalPages: 1,
    }),
  });
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('tab', { name: 'Replies (2)' }));
  expect(screen.getByText('Replies — AI classified')).toBeTruthy();
  const classified = within(await screen.findByTestId('reply-r1'));
  expect(classified.getByText('BOOK DEMO (85%)')).toBeTruthy();
  expect(classified.getByText('Send a demo booking link')).toBeTruthy();
  expect(classified.getByTitle(long).textContent).toMatch(/^I'd like to see a demo next week\..*…$/);
  const waiting = within(screen.getByTestId('reply-r2'));
  expect(waiting.getByText('pending…')).toBeTruthy();
  expect(waiting.getByText('ops@nimbus.example')).toBeTruthy();
});

it('the reply simulator is offered on sent messages only and injects the chosen text', async () => {
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([message('m1', { status: 'SENT' }), message('m2', { status: 'DRAFT' })]),
    'GET /growth/outreach/suppression': answer(200, []),
    'GET /growth/outreach/replies': answer(200, { items: [], total: 0, page: 1, totalPages: 0 }),
    'POST /growth/outreach/simulate-reply': answer(201, { id: 'r1' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('tab', { name: 'All messages' }));
  const rows = await screen.findAllByRole('button', { name: 'Simulate reply' });
  expect(rows).toHaveLength(1);
  await user.click(rows[0]!);
  const dialog = await screen.findByRole('dialog', { name: 'Simulate inbound reply (dev)' });
  const text = within(dialog).getByLabelText('Reply body — will be classified by the reply-analysis worker') as HTMLTextAreaElement;
  expect(text.value).toBe("I'd like to see a demo next week.");
  await user.click(within(dialog).getByRole('button', { name: 'Please remove me from your list.' }));
  const before = server.to('GET /growth/outreach/replies').length;
  await user.click(within(dialog).getByRole('button', { name: 'Inject reply' }));
  await waitFor(() => expect(server.to('POST /growth/outreach/simulate-reply').map((s) => s.body)).toEqual([{ messageId: 'm1', body: 'Please remove me from your list.' }]));
  await waitFor(() => expect(toasts.of('success')).toEqual(['Simulated reply injected — classification queued']));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  // Read again at once, not at the next poll.
  await waitFor(() => expect(server.to('GET /growth/outreach/replies').length).toBeGreaterThan(before), { timeout: 1_000 });
  toasts.stop();
});

it('a refused injection keeps the dialog open with the error toast', async () => {
  installFakeRoutes({
    'GET /growth/outreach/messages': paged([message('m1', { status: 'OPENED' })]),
    'GET /growth/outreach/suppression': answer(200, []),
    'GET /growth/outreach/replies': answer(200, { items: [], total: 0, page: 1, totalPages: 0 }),
    'POST /growth/outreach/simulate-reply': answer(409, { message: 'Only a sent message can be answered (this one is REPLIED)' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  show();
  await user.click(await screen.findByRole('tab', { name: 'All messages' }));
  await user.click(await screen.findByRole('button', { name: 'Simulate reply' }));
  await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Inject reply' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['Only a sent message can be answered (this one is REPLIED).']));
  expect(screen.getByRole('dialog')).toBeTruthy();
  toasts.stop();
});

it('a reply newly classified as an unsubscribe reads the suppression list again', async () => {
  let intent: string | null = null;
  const server = installFakeRoutes({
    'GET /growth/outreach/messages': paged([]),
    'GET /growth/outreach/suppression': answer(200, []),
    'GET /growth/outreach/replies': () => answer(200, { items: [reply('r1', { intent })], total: 1, page: 1, totalPages: 1 }),
  });
  const client = show();
  await waitFor(() => expect(server.to('GET /growth/outreach/replies')).toHaveLength(1));
  await waitFor(() => expect(server.to('GET /growth/outreach/suppression')).toHaveLength(1));
  intent = 'UNSUBSCRIBE';
  await client.invalidateQueries({ queryKey: ['replies'] });
  await waitFor(() => expect(server.to('GET /growth/outreach/suppression')).toHaveLength(2), { timeout: 1_000 });
});

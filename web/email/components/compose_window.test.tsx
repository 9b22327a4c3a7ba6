import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ACCESS_TOKEN_ACCOUNT, setActiveOrganisation } from '../../app/auth';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { useComposeWindowStore } from '../compose_store';
import type { ComposeSeed } from '../lib/seeds';
import type { Mailbox } from '../types';
import { COMPOSE_TEXT, UNDO_MS } from './compose_window';
import { ComposeDock } from './compose_dock';

const mailbox: Mailbox = {
  id: 'mb1', emailAddress: 'support@acme.test', displayName: 'Acme Support', provider: 'imap', kind: 'shared', status: 'active', messageCount: 1, unread: 0, access: 'send', ownerId: 'u1',
};
const draft = (body: Record<string, unknown>, id = 'd1') => answer(201, { id, mailboxId: 'mb1', to: [], cc: [], bcc: [], subject: '', bodyText: '', bodyHtml: '', attachments: [], updatedAt: '2026-01-01T00:00:00Z', ...body });

function open(seed: Partial<ComposeSeed> = {}) {
  act(() => {
    useComposeWindowStore.getState().open({ mailboxId: 'mb1', ...seed });
  });
}

function renderDock() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><ComposeDock mailboxes={[mailbox]} /></QueryClientProvider>);
}

beforeEach(() => {
  resetFakes();
  installMemoryVault({ [ACCESS_TOKEN_ACCOUNT]: 'a1' });
  setActiveOrganisation('org-1');
  useComposeWindowStore.setState({ windows: [] });
});
afterEach(() => {
  setActiveOrganisation(null);
  vi.useRealTimers();
});

it('closing a new, untouched window still saves a draft', async () => {
  const server = installFakeRoutes({ 'POST /email/drafts': (r) => draft(r.body as Record<string, unknown>), 'GET /email/templates': answer(200, []) });
  renderDock();
  open();
  await userEvent.click(screen.getByRole('button', { name: COMPOSE_TEXT.close }));
  await waitFor(() => expect(useComposeWindowStore.getState().windows).toHaveLength(0));
  expect(server.to('POST /email/drafts')).toHaveLength(1);
  expect(server.to('POST /email/drafts')[0]!.body).toMatchObject({ mailboxId: 'mb1', to: [], subject: '' });
});

it('a window whose save fails on close stays open with its text and says the draft was not saved', async () => {
  installFakeRoutes({ 'POST /email/drafts': answer(503, { message: 'down' }), 'GET /email/templates': answer(200, []) });
  renderDock();
  open({ subject: 'Quarter plan' });
  await userEvent.click(screen.getByRole('button', { name: COMPOSE_TEXT.close }));
  expect((await screen.findByRole('alert')).textContent).toContain(COMPOSE_TEXT.notSaved);
  expect(useComposeWindowStore.getState().windows).toHaveLength(1);
  expect((screen.getByRole('textbox', { name: 'Subject' }) as HTMLInputElement).value).toBe('Quarter plan');
});

it('a save that fails before sending stops the send instead of sending the older stored copy', async () => {
  const server = installFakeRoutes({
    'PATCH /email/drafts/d-old': answer(503, { message: 'down' }),
    'POST /email/drafts/d-old/send': answer(200, { ok: true }),
    'GET /email/drafts': answer(200, [{ id: 'd-old', mailboxId: 'mb1', to: [{ address: 'nora@northwind.test' }], cc: [], bcc: [], subject: 'Old', bodyText: 'old', bodyHtml: '<p>old</p>', attachments: [], updatedAt: 'x' }]),
    'GET /email/templates': answer(200, []),
  });
  renderDock();
  open({ draftId: 'd-old' });
  await screen.findByText('nora@northwind.test');
  await userEvent.click(screen.getByRole('button', { name: COMPOSE_TEXT.send }));
  expect((await screen.findByRole('alert')).textContent).toContain(COMPOSE_TEXT.sendFailed);
  expect(server.to('POST /email/drafts/d-old/send')).toHaveLength(0);
  expect(screen.queryByText(COMPOSE_TEXT.sent)).toBeNull();
});

describe('undo', () => {
  const routes = (undo: ReturnType<typeof answer>) => installFakeRoutes({
    'POST /email/drafts': (r) => draft(r.body as Record<string, unknown>),
    'PATCH /email/drafts/d1': (r) => draft(r.body as Record<string, unknown>),
    'POST /email/drafts/d1/send': answer(200, { ok: true }),
    'POST /email/drafts/d1/undo-send': undo,
    'GET /email/templates': answer(200, []),
  });

  it('Undo within ten seconds keeps the window open with the message, also after the ten seconds', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const server = routes(answer(200, { ok: true }));
    renderDock();
    open({ to: [{ address: 'nora@northwind.test' }], subject: 'Hello' });
    await userEvent.click(screen.getByRole('button', { name: COMPOSE_TEXT.send }));
    expect(server.to('POST /email/drafts/d1/send')[0]!.body).toEqual({ undoWindowSeconds: 10 });
    await userEvent.click(await screen.findByRole('button', { name: COMPOSE_TEXT.undo }));
    await waitFor(() => expect(screen.queryByRole('button', { name: COMPOSE_TEXT.undo })).toBeNull());
    act(() => vi.advanceTimersByTime(UNDO_MS + 1000));
    expect(useComposeWindowStore.getState().windows).toHaveLength(1);
    expect((screen.getByRole('textbox', { name: 'Subject' }) as HTMLInputElement).value).toBe('Hello');
  });

  it('a refused Undo never shows the mail as unsent: the window says so and closes as planned', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    routes(answer(409, { message: 'The message has already been sent and can no longer be recalled', code: 'UNDO_EXPIRED' }));
    renderDock();
    open({ to: [{ address: 'nora@northwind.test' }], subject: 'Hello' });
    await userEvent.click(screen.getByRole('button', { name: COMPOSE_TEXT.send }));
    await userEvent.click(await screen.findByRole('button', { name: COMPOSE_TEXT.undo }));
    expect((await screen.findByRole('alert')).textContent).toContain(COMPOSE_TEXT.notRecalled);
    act(() => vi.advanceTimersByTime(UNDO_MS + 1000));
    await waitFor(() => expect(useComposeWindowStore.getState().windows).toHaveLength(0));
  });
});

it('sending is impossible without a "To" recipient', async () => {
  installFakeRoutes({ 'GET /email/templates': answer(200, []) });
  renderDock();
  open({ subject: 'x' });
  expect((screen.getByRole('button', { name: COMPOSE_TEXT.send }) as HTMLButtonElement).disabled).toBe(true);
});

it('a name and an address in angle brackets become one chip; an address without a dot stays in the field', async () => {
  installFakeRoutes({ 'GET /email/templates': answer(200, []), 'GET /email/contacts': answer(200, []) });
  renderDock();
  open();
  const to = screen.getByRole('textbox', { name: 'To' });
  await userEvent.type(to, 'Nora Client <nora@northwind.test>{Enter}');
  expect(screen.getByTitle('nora@northwind.test').textContent).toContain('Nora Client');
  await userEvent.type(to, 'bob@northwind{Enter}');
  expect((to as HTMLInputElement).value).toBe('bob@northwind');
  await userEvent.type(to, '{Backspace}'.repeat(13) + '{Backspace}');
  expect(screen.queryByTitle('nora@northwind.test')).toBeNull();
});

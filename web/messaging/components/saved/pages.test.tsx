import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { writeStoredValue } from '../../../app/platform';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes } from '../../../app/testing';
import { createLastingDraftStore, draftsStorageKey } from '../../lib/lasting_drafts';
import { testClient } from '../../testing/message_fixtures';
import { DRAFTS_TEXT, DraftsPage, SAVED_TEXT, SavedItemsPage, createSavedMessageStore } from './index';

const channel = (id: string, name: string, type = 'public') => ({ id, name, type, workspaceId: null, createdBy: 'u2', createdAt: '', updatedAt: '', members: [{ id: 'x', userId: 'me', role: 'member' }, { id: 'y', userId: 'u2', role: 'member' }] });
const wrap = (children: ReactNode) => <QueryClientProvider client={testClient()}>{children}</QueryClientProvider>;
const saved = (id: string, channelId: string, content = `text ${id}`) => ({ id, channelId, content, senderId: 'u2', createdAt: '2026-12-01T10:00:00.000Z' });

beforeEach(() => {
  resetFakes();
  localStorage.clear();
  installMemoryVault();
  installFakeClock(Date.parse('2026-12-16T10:00:00.000Z'));
  setActiveOrganisation('org-1');
  useAppStore.getState().setActiveView('saved');
  installFakeRoutes({
    'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }),
    'GET /auth/users': answer(200, [{ id: 'u2', email: 'ana@x.test', firstName: 'ana', lastName: 'Lee' }]),
    'GET /channels': answer(200, [channel('c1', 'general'), channel('d1', 'mike-mona', 'direct')]),
  });
});

describe('SavedItemsPage', () => {
  it('shows the empty state', async () => {
    render(wrap(<SavedItemsPage store={createSavedMessageStore()} />));
    expect(await screen.findByText(SAVED_TEXT.emptyTitle)).toBeTruthy();
    expect(screen.getByText(SAVED_TEXT.emptyText)).toBeTruthy();
  });

  it('lists newest saved first, names deleted channels "Unknown channel" and still opens them', async () => {
    const store = createSavedMessageStore();
    store.toggle(saved('m1', 'c1', 'older save'));
    store.toggle(saved('m2', 'gone', 'newer save'));
    store.toggle(saved('m3', 'd1', 'from a direct chat'));
    const user = userEvent.setup();
    render(wrap(<SavedItemsPage store={store} />));
    await screen.findByText('from a direct chat');
    const rows = screen.getAllByRole('listitem').map((li) => li.textContent ?? '');
    expect(rows.map((r) => ['from a direct chat', 'newer save', 'older save'].find((t) => r.includes(t)))).toEqual(['from a direct chat', 'newer save', 'older save']);
    expect(rows[1]).toContain(SAVED_TEXT.unknownChannel);
    await waitFor(() => expect(screen.getAllByText('AN')).toHaveLength(3));
    await user.click(screen.getByText('newer save'));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'channel', activeChannelId: 'gone' });
    await user.click(screen.getByText('from a direct chat'));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'dm', activeChannelId: 'd1' });
  });

  it('removes an item from the list and the store', async () => {
    const store = createSavedMessageStore();
    store.toggle(saved('m1', 'c1', 'keep me not'));
    const user = userEvent.setup();
    render(wrap(<SavedItemsPage store={store} />));
    await user.click(await screen.findByRole('button', { name: SAVED_TEXT.remove }));
    expect(await screen.findByText(SAVED_TEXT.emptyTitle)).toBeTruthy();
    expect(store.isSaved('m1')).toBe(false);
  });
});

describe('DraftsPage', () => {
  it('lists the active organisation\u2019s drafts newest first; a thread draft opens its channel', async () => {
    writeStoredValue(draftsStorageKey('org-1'), JSON.stringify({
      'channel:c1': { value: 'channel draft', updatedAt: '2026-12-16T09:00:00.000Z' },
      'thread:c1:m7': { value: 'thread draft', updatedAt: '2026-12-16T09:30:00.000Z' },
      'thread:gone:m8': { value: 'orphan reply', updatedAt: '2026-12-16T08:00:00.000Z' },
      'channel:lost': 'old plain draft',
    }));
    writeStoredValue(draftsStorageKey('org-2'), JSON.stringify({ 'channel:c1': { value: 'other organisation', updatedAt: '2026-12-16T09:59:00.000Z' } }));
    const user = userEvent.setup();
    render(wrap(<DraftsPage store={createLastingDraftStore()} />));
    await screen.findByText('thread draft');
    expect(screen.queryByText('other organisation')).toBeNull();
    await waitFor(() => expect(screen.getAllByText('general')).toHaveLength(2));
    const texts = screen.getAllByRole('listitem').map((li) => li.querySelector('.line-clamp-2')!.textContent);
    expect(texts).toEqual(['thread draft', 'channel draft', 'orphan reply', 'old plain draft']);
    expect(screen.getByText(DRAFTS_TEXT.threadReply)).toBeTruthy();
    expect(screen.getByText(DRAFTS_TEXT.unknownChannel)).toBeTruthy();
    await user.click(screen.getByText('thread draft'));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'channel', activeChannelId: 'c1' });
  });

  it('deletes a draft from the list and the store, then shows the empty state', async () => {
    const store = createLastingDraftStore();
    store.save('channel:c1', 'bye');
    const user = userEvent.setup();
    render(wrap(<DraftsPage store={store} />));
    await user.click(await screen.findByRole('button', { name: DRAFTS_TEXT.remove }));
    expect(await screen.findByText(DRAFTS_TEXT.emptyTitle)).toBeTruthy();
    expect(screen.getByText(DRAFTS_TEXT.emptyText)).toBeTruthy();
    expect(store.load('channel:c1')).toBe('');
  });
});

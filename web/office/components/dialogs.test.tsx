import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { toastStore } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes, type SentRequest } from '../../app/testing';
import type { OfficeDocument } from '../types';
import { OfficeShareDialog, OfficeTemplateGallery, OfficeVersionHistory, RequestDocumentDialog, StorageManagementDialog } from './dialogs';

const ORG = 'org-1';
const user = (permissions: string[]): PermissionUser => ({
  id: 'me', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const doc = (role: string): OfficeDocument => ({ id: 'd1', title: 'Plan', kind: 'doc', ownerId: 'me', role });
const grants = [
  { id: 'p1', principalType: 'user', principalId: 'me', role: 'owner' },
  { id: 'p2', principalType: 'user', principalId: 'u2', role: 'editor' },
  { id: 'p3', principalType: 'user', principalId: 'u3', role: 'viewer', revokedAt: '2026-01-01T00:00:00Z' },
];

beforeEach(() => {
  resetFakes();
  toastStore.getState().clear();
  installMemoryVault();
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function mount(node: ReactNode, permissions: string[], extra: Record<string, ReturnType<typeof answer> | ((r: SentRequest) => ReturnType<typeof answer>)> = {}) {
  const server = installFakeRoutes({
    'GET /auth/users': answer(200, [{ id: 'u2', firstName: 'Ann', lastName: 'Lee', email: 'a@x.test' }]),
    [`GET /organisations/${ORG}/members`]: answer(200, [
      { id: 'm2', userId: 'u2', role: { id: 'r1', name: 'Designer', roleCategory: 'member' }, createdAt: '' },
      { id: 'm3', userId: 'guest', role: { id: 'r2', name: 'Guest', roleCategory: 'guest' }, isGuest: true, createdAt: '' },
    ]),
    [`GET /organisations/${ORG}/roles`]: answer(200, []),
    'GET /office/documents/d1/permissions': answer(200, grants),
    ...extra,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}><PermissionProvider user={user(permissions)}>{node}</PermissionProvider></QueryClientProvider>);
  return server;
}

describe('OfficeShareDialog', () => {
  it('shows a viewer the active grants but no form and no Revoke', async () => {
    mount(<OfficeShareDialog document={doc('viewer')} open onOpenChange={() => {}} />, ['office.file.share']);
    expect(await screen.findByText('Ann Lee')).toBeTruthy();
    expect(screen.queryByText('u3', { exact: false })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Revoke' })).toBeNull();
    expect(screen.queryByRole('button', { name: /Grant/ })).toBeNull();
  });

  it('lets a manager grant the whole organisation, sending its id, and offers Revoke on all but the owner', async () => {
    const changed = vi.fn();
    const server = mount(<OfficeShareDialog document={doc('manager')} open onOpenChange={() => {}} onChanged={changed} />, ['office.file.share'], {
      'POST /office/documents/d1/permissions': answer(204, null),
    });
    await screen.findByText('Ann Lee');
    expect(screen.getAllByRole('button', { name: 'Revoke' })).toHaveLength(1);
    await userEvent.click(screen.getByRole('tab', { name: 'Entire organisation' }));
    await userEvent.click(screen.getByRole('button', { name: /Grant \/ update/ }));
    await waitFor(() => expect(server.to('POST /office/documents/d1/permissions')[0]!.body).toEqual({ principalType: 'organisation', principalId: ORG, role: 'editor' }));
    await waitFor(() => expect(changed).toHaveBeenCalled());
  });
});

it('sends a request by direct message and opens the conversation', async () => {
  const server = mount(<RequestDocumentDialog open onOpenChange={() => {}} />, [], {
    'POST /channels/direct': answer(200, { id: 'c9' }),
    'POST /messages': answer(200, { id: 'm1' }),
  });
  await screen.findByRole('option', { name: 'Ann Lee' });
  expect(screen.queryByRole('option', { name: /guest/ })).toBeNull();
  await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Teammate' }), 'u2');
  await userEvent.click(screen.getByRole('button', { name: 'Spreadsheet' }));
  await userEvent.type(screen.getByRole('textbox', { name: 'Add a note (optional)' }), ' for Q3 ');
  await userEvent.click(screen.getByRole('button', { name: /Send request/ }));
  await waitFor(() => expect(server.to('POST /messages')[0]!.body).toMatchObject({ channelId: 'c9', content: 'Hi! Could you please share a spreadsheet with me?\n\nfor Q3' }));
  expect(server.to('POST /channels/direct')[0]!.body).toEqual({ memberIds: ['u2'] });
});

it('without the storage admin right shows the totals and says breakdowns need it', async () => {
  mount(<StorageManagementDialog open onOpenChange={() => {}} />, [], {
    'GET /files/usage': answer(200, { organisation: { usedBytes: 1536, limitBytes: 0, memberCount: 3 }, user: { usedBytes: 1024, limitBytes: 2048 } }),
    'GET /drive/admin/storage': answer(403, { message: 'no' }),
  });
  expect(await screen.findByText(/Detailed breakdowns require the storage admin permission/)).toBeTruthy();
  expect(screen.getByText('1.5 KB used')).toBeTruthy();
  expect(screen.getByRole('img', { name: 'Storage —' })).toBeTruthy();
  expect(screen.getByText('Your files: 1 KB of 2 KB')).toBeTruthy();
});

describe('OfficeVersionHistory', () => {
  it('without office.version.view only says so', async () => {
    const server = mount(<OfficeVersionHistory document={doc('owner')} open onOpenChange={() => {}} />, []);
    expect(await screen.findByText('You don\'t have permission to view versions.')).toBeTruthy();
    expect(server.to('GET /office/documents/d1/versions')).toHaveLength(0);
  });

  it('saves a name of spaces as no name and offers Restore only with its right', async () => {
    const server = mount(<OfficeVersionHistory document={doc('editor')} open onOpenChange={() => {}} />, ['office.version.view'], {
      'GET /office/documents/d1/versions': answer(200, [{ id: 'v1', trigger: 'manual', createdAt: '2026-02-01T00:00:00Z' }]),
      'POST /office/documents/d1/versions': answer(204, null),
    });
    expect(await screen.findByText('Snapshot')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Restore' })).toBeNull();
    await userEvent.type(screen.getByRole('textbox', { name: 'Name this version (optional)' }), '   ');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(server.to('POST /office/documents/d1/versions')[0]!.body).toEqual({}));
  });

  it.each([
    ['editor', ['office.version.view', 'office.version.restore'], false],
    ['manager', ['office.version.view'], false],
    ['manager', ['office.version.view', 'office.version.restore'], true],
    ['owner', ['office.version.view', 'office.version.restore'], true],
  ])('offers Restore to a %s with %j only when the server would allow it: %s', async (role, permissions, shown) => {
    mount(<OfficeVersionHistory document={doc(role)} open onOpenChange={() => {}} />, permissions, {
      'GET /office/documents/d1/versions': answer(200, [{ id: 'v1', trigger: 'manual', createdAt: '2026-02-01T00:00:00Z' }]),
    });
    expect(await screen.findByText('Snapshot')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Restore' }) !== null).toBe(shown);
  });
});

it('the gallery selects the first template shown and hands the chosen one to the page', async () => {
  const used = vi.fn();
  const templates = [
    { id: 't1', title: 'Quarterly budget', kind: 'sheet' as const, category: 'Finance', isSystem: true },
    { id: 't2', title: 'Notes', kind: 'doc' as const },
  ];
  mount(<OfficeTemplateGallery open onOpenChange={() => {}} templates={templates} loading={false} onUse={used} />, []);
  await userEvent.click(screen.getByRole('button', { name: 'Finance' }));
  await userEvent.type(screen.getByRole('textbox', { name: 'Search templates' }), '  BUDGET ');
  expect(screen.queryByText('Notes')).toBeNull();
  expect(screen.getByText('Built-in')).toBeTruthy();
  await userEvent.click(screen.getByRole('button', { name: 'Use template' }));
  expect(used).toHaveBeenCalledWith(templates[0]);
});

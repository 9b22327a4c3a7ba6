import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveView } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { LocalCache } from '../../app/local';
import { loadDocumentRecord, OfficeDocumentPage } from './document_page';

vi.mock('./editor_host', () => {
  const Editor = (p: { canWrite: boolean; pageSettings?: unknown; onPageSettingsChange?(s: unknown): void }) => (
    <div data-testid="editor">
      {p.canWrite ? 'writable' : 'read only'} {JSON.stringify(p.pageSettings ?? null)}
      <button type="button" onClick={() => p.onPageSettingsChange?.({ size: 'A3', orientation: 'landscape' })}>change page</button>
    </div>
  );
  return { OfficeDocEditor: Editor, OfficeSheetEditor: Editor, OfficeSlidesEditor: Editor };
});

const record = (role: string, extra: Record<string, unknown> = {}) => ({
  id: 'd1', title: 'Plan', kind: 'doc', ownerId: 'o1', role, starred: true, lastEditedAt: '2026-02-09T10:00:00Z', meta: { page: { size: 'Letter' }, sizeBytes: 7 }, ...extra,
});
const comments = [
  { id: 'c0', body: 'Mine', authorId: 'me', createdAt: '2026-02-09T09:00:00Z' },
  { id: 'c1', body: 'Top', authorId: 'someone-else', createdAt: '2026-02-09T10:00:00Z', anchor: { quote: 'q'.repeat(300) } },
  { id: 'c2', body: 'Reply', parentId: 'c1', authorId: 'x', createdAt: '2026-02-09T10:00:00Z' },
  { id: 'c3', body: 'Done', authorId: 'x', createdAt: '2026-02-09T10:00:00Z', resolvedAt: '2026-02-09T11:00:00Z' },
];

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  installFakeClock(Date.parse('2026-02-10T10:00:00.000Z'));
  setActiveOrganisation('org-1');
  setActiveView('office-document', { officeDocumentId: 'd1' });
});
afterEach(() => setActiveOrganisation(null));

function show(role: string, extra: Record<string, Parameters<typeof answer>[1] | ReturnType<typeof answer> | ((r: never) => ReturnType<typeof answer>)> = {}) {
  const server = installFakeRoutes({
    'GET /office/documents/d1': answer(200, record(role)),
    'GET /office/documents/d1/comments': answer(200, comments),
    'GET /office/documents/d1/versions': answer(200, []),
    'GET /office/documents/d1/permissions': answer(200, [{ id: 'p1', principalType: 'user', principalId: 'abcdefghijklmnop', role: 'editor', revokedAt: '2026-01-01T00:00:00Z' }]),
    'GET /office/documents/d1/activity': answer(500, { message: 'down' }),
    ...(extra as Record<string, ReturnType<typeof answer>>),
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const me: PermissionUser = { id: 'me', organisationId: 'org-1', permissions: [], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };
  render(<OfficeDocumentPage />, {
    wrapper: ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}><PermissionProvider user={me}>{children}</PermissionProvider></QueryClientProvider>,
  });
  return server;
}

describe('OfficeDocumentPage', () => {
  it('gives a viewer the editor read only, nothing that writes, but Resolve', async () => {
    show('viewer');
    expect((await screen.findByTestId('editor')).textContent).toContain('read only');
    expect(screen.queryByRole('button', { name: 'Rename document' })).toBeNull();
    expect(screen.queryByPlaceholderText('Add a comment…')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Reply' })).toBeNull();
    expect(screen.getAllByRole('button', { name: 'Resolve' })).toHaveLength(2);
    // Two unresolved top-level comments and one unresolved reply.
    expect(screen.getByRole('tab', { name: 'Comments (3)' })).toBeTruthy();
    expect(screen.getByText(`“${'q'.repeat(200)}”`)).toBeTruthy();
    await userEvent.click(screen.getByRole('tab', { name: 'Share' }));
    expect(screen.getByText(/ · revoked/)).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Revoke' })).toBeNull();
    await userEvent.click(screen.getByRole('tab', { name: 'Activity' }));
    expect(screen.getByText('No activity yet.')).toBeTruthy();
  });

  it('lets a commenter comment, reply and delete only their own comment, but not save versions', async () => {
    const server = show('commenter', { 'DELETE /office/documents/d1/comments/c0': answer(204, null) });
    await screen.findByTestId('editor');
    // Offered on the caller's own comment only.
    expect(screen.getAllByRole('button', { name: 'Delete' })).toHaveLength(1);
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(server.to('DELETE /office/documents/d1/comments/c0')).toHaveLength(1));
    expect(screen.getByPlaceholderText('Add a comment…')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: 'Reply' })).toHaveLength(2);
    await userEvent.click(screen.getByRole('tab', { name: 'Versions' }));
    expect(screen.queryByPlaceholderText('Version name (optional)')).toBeNull();
  });

  it('starts the share form at the editor role', async () => {
    const server = show('manager', { 'POST /office/documents/d1/permissions': answer(200, { ok: true }) });
    await screen.findByTestId('editor');
    await userEvent.click(screen.getByRole('tab', { name: 'Share' }));
    expect((screen.getByRole('combobox', { name: 'Role' }) as HTMLSelectElement).value).toBe('editor');
    await userEvent.type(screen.getByPlaceholderText('User ID to share with'), ' u2 ');
    await userEvent.click(screen.getByRole('button', { name: 'Grant' }));
    await waitFor(() => expect(server.to('POST /office/documents/d1/permissions')[0]!.body).toEqual({ principalType: 'user', principalId: 'u2', role: 'editor' }));
  });

  it('keeps the star shown after a rename whose answer leaves it out', async () => {
    show('owner', { 'PATCH /office/documents/d1': answer(200, record('owner', { title: 'New plan', starred: undefined, role: undefined })) });
    await userEvent.click(await screen.findByRole('button', { name: 'Rename document' }));
    const field = screen.getByRole('textbox', { name: 'Document title' });
    await userEvent.clear(field);
    await userEvent.type(field, '  New plan  {Enter}');
    expect(await screen.findByRole('heading', { name: 'New plan' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Unstar' })).toBeTruthy();
  });

  it('sends only the page key of the meta with new page settings, and a failure brings the stored settings back', async () => {
    let reads = 0;
    const server = show('owner', {
      'GET /office/documents/d1': (() => answer(200, record('owner', { meta: { page: { size: reads++ ? 'Legal' : 'Letter' }, sizeBytes: 7 } }))) as never,
      'PATCH /office/documents/d1': answer(500, { message: 'nope' }),
    });
    expect((await screen.findByTestId('editor')).textContent).toContain('"Letter"');
    await userEvent.click(screen.getByRole('button', { name: 'change page' }));
    expect(screen.getByTestId('editor').textContent).toContain('"A3"');
    await waitFor(() => expect(server.to('PATCH /office/documents/d1')).toHaveLength(1));
    expect(server.to('PATCH /office/documents/d1')[0]!.body).toEqual({ meta: { page: { size: 'A3', orientation: 'landscape' } } });
    await waitFor(() => expect(screen.getByTestId('editor').textContent).toContain('"Legal"'));
  });

  it('shows the failure with a way back when the document cannot be loaded', async () => {
    show('owner', { 'GET /office/documents/d1': answer(404, { message: 'Document not found' }) });
    expect(await screen.findByText(/^Document not found/)).toBeTruthy();
    expect(screen.getByRole('button', { name: /Back to Office/ })).toBeTruthy();
  });
});

describe('opening without the server', () => {
  it('uses the record kept from the last opening only when the server cannot be reached', async () => {
    let reachable = true;
    let status = 200;
    installFakeRoutes({
      'GET /office/documents/d1': () => {
        if (!reachable) throw new TypeError('Failed to fetch');
        return answer(status, status === 200 ? record('editor') : { message: 'Not found' });
      },
    });
    expect(await loadDocumentRecord('d1', 'org-1')).toMatchObject({ offline: false, record: { id: 'd1', role: 'editor' } });
    await waitFor(async () => expect(await LocalCache.get('office-document:d1', 'org-1')).toMatchObject({ id: 'd1' }));
    reachable = false;
    expect(await loadDocumentRecord('d1', 'org-1')).toMatchObject({ offline: true, record: { title: 'Plan', role: 'editor' } });
    await expect(loadDocumentRecord('d1', 'org-2')).rejects.toMatchObject({ status: 0 });
    reachable = true;
    status = 404;
    await expect(loadDocumentRecord('d1', 'org-1')).rejects.toMatchObject({ status: 404 });
  });
});

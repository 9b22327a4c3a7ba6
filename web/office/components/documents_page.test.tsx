import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { toastStore } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes, type SentRequest } from '../../app/testing';
import { OfficeDocumentsPage } from './documents_page';

const ORG = 'org-1';
const user = (permissions: string[]): PermissionUser => ({
  id: 'me', organisationId: ORG, permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
const doc = (id: string, title: string, starred = false) => ({ id, title, kind: 'doc', ownerId: 'me', starred, role: 'owner', lastEditedAt: '2026-02-09T10:00:00Z', meta: {} });

beforeEach(() => {
  resetFakes();
  toastStore.getState().clear();
  installMemoryVault();
  installFakeClock(Date.parse('2026-02-10T10:00:00.000Z'));
  setActiveOrganisation(ORG);
});
afterEach(() => setActiveOrganisation(null));

function show(permissions: string[], list: (r: SentRequest) => unknown[], extra: Record<string, (r: SentRequest) => ReturnType<typeof answer>> = {}) {
  const server = installFakeRoutes({
    'GET /auth/users': answer(200, [{ id: 'me', firstName: 'Mike', lastName: 'Member', email: 'm@x.test' }]),
    [`GET /organisations/${ORG}/members`]: answer(200, []),
    'GET /files/usage': answer(200, { organisation: { usedBytes: 1536, limitBytes: 1024 * 1024, memberCount: 1 } }),
    'GET /office/folders': answer(200, []),
    'GET /office/documents': (r) => answer(200, list(r)),
    ...extra,
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user(permissions)}>{children}</PermissionProvider></QueryClientProvider>
  );
  render(<OfficeDocumentsPage />, { wrapper });
  return server;
}

describe('OfficeDocumentsPage', () => {
  it('without create rights disables the create cards and says shared documents will appear', async () => {
    show(['office.access'], () => []);
    expect(await screen.findByText('Documents shared with you will appear here.')).toBeTruthy();
    for (const name of [/^Document\s*Write/, /^Spreadsheet\s*Analyze/, /^Presentation\s*Present/]) {
      expect((screen.getByRole('button', { name }) as HTMLButtonElement).disabled).toBe(true);
    }
  });

  it('asks for 50 at a time and offers the next page only after a full one, listing a repeated document once', async () => {
    const full = Array.from({ length: 50 }, (_, i) => doc(`d${i}`, `Doc ${i}`));
    const server = show(['office.access', 'office.doc.*'], (r) => (r.path.includes('offset=0') ? full : [doc('d3', 'Doc 3 renamed')]));
    await screen.findByText('Doc 49');
    expect(server.to('GET /office/documents')[0]!.path).toBe('/office/documents?view=recent&limit=50&offset=0');
    await userEvent.click(screen.getByRole('button', { name: 'Load more documents' }));
    await screen.findByText('Doc 3 renamed');
    expect(server.to('GET /office/documents')[1]!.path).toBe('/office/documents?view=recent&limit=50&offset=50');
    expect(screen.getAllByRole('checkbox', { name: /^Select Doc/ })).toHaveLength(50);
    expect(screen.queryByRole('button', { name: 'Load more documents' })).toBeNull();
  });

  it('searches once, 300 ms after the last key', async () => {
    const server = show(['office.access'], () => []);
    await screen.findByText('Documents shared with you will appear here.');
    const ue = userEvent.setup({ delay: null });
    await ue.type(screen.getByRole('textbox', { name: 'Search documents' }), 'plan');
    await waitFor(() => expect(server.to('GET /office/documents').some((r) => r.path.includes('q=plan'))).toBe(true), { timeout: 2000 });
    expect(server.to('GET /office/documents').filter((r) => r.path.includes('q='))).toHaveLength(1);
  });

  it('a bulk star flips each document and reports the ones that failed instead of claiming them', async () => {
    const docs = [doc('a', 'Alpha', true), doc('b', 'Beta', true), doc('c', 'Gamma')];
    const server = show(['office.access'], () => docs, {
      'POST /office/documents/c/star': () => answer(500, { message: 'Server down' }),
      'DELETE /office/documents/a/star': () => answer(204, undefined),
      'DELETE /office/documents/b/star': () => answer(204, undefined),
    });
    await screen.findByText('Alpha');
    await userEvent.click(screen.getByRole('checkbox', { name: 'Select all' }));
    const bar = screen.getByText('3 selected').parentElement!;
    await userEvent.click(within(bar).getByRole('button', { name: 'Star' }));
    await waitFor(() => expect(toastStore.getState().toasts.map((t) => t.message)).toEqual(expect.arrayContaining(['Updated 2 items', expect.stringContaining('1 failed: “Gamma”')])));
    expect(server.sent.filter((r) => r.method !== 'GET').map((r) => `${r.method} ${r.path}`).sort()).toEqual([
      'DELETE /office/documents/a/star', 'DELETE /office/documents/b/star', 'POST /office/documents/c/star',
    ]);
  });
});

describe('row menu', () => {
  it.each([
    ['an owner with the share right', ['office.access', 'office.file.share'], 'owner', true],
    ['an editor with the share right', ['office.access', 'office.file.share'], 'editor', false],
    ['an owner without it', ['office.access'], 'owner', false],
  ])('offers Share to %s only when allowed', async (_label, permissions, role, offered) => {
    show(permissions, () => [{ ...doc('a', 'Alpha'), role }], { 'GET /office/documents/a/permissions': () => answer(200, []) });
    await userEvent.click(await screen.findByRole('button', { name: 'Actions for Alpha' }));
    const entries = screen.getAllByRole('menuitem').map((m) => m.textContent);
    expect(entries.includes('Share')).toBe(offered);
    expect(entries).toContain('Version history');
  });
});

describe('folders', () => {
  it('steps into a subfolder, lists its documents, and goes back up by the path', async () => {
    const server = show(['office.access'], () => [], {
      'GET /office/folders': () => answer(200, [{ id: 'f1', name: 'Finance', parentId: null }, { id: 'f2', name: 'Q3', parentId: 'f1' }]),
    });
    await userEvent.click(await screen.findByRole('button', { name: /Finance/ }));
    await waitFor(() => expect(server.to('GET /office/documents').at(-1)!.path).toContain('folderId=f1'));
    await userEvent.click(screen.getByRole('button', { name: /Q3/ }));
    await waitFor(() => expect(server.to('GET /office/documents').at(-1)!.path).toContain('folderId=f2'));
    const path = screen.getByRole('navigation', { name: 'Folder path' });
    expect(within(path).getAllByRole('button').map((b) => b.textContent)).toEqual(['All folders', 'Finance', 'Q3']);
    await userEvent.click(within(path).getByRole('button', { name: 'All folders' }));
    await waitFor(() => expect(server.to('GET /office/documents').at(-1)!.path).not.toContain('folderId'));
  });
});

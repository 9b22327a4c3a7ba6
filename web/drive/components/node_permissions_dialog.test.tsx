import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { NodePermissionsDialog } from './node_permissions_dialog';

let routes: ReturnType<typeof installFakeRoutes>;
beforeEach(() => {
  resetFakes();
  installMemoryVault();
  installFakeClock(Date.parse('2026-02-10T10:00:00.000Z'));
  setActiveOrganisation('org-1');
  routes = installFakeRoutes({
    'GET /drive/nodes/folder/f1/permissions': answer(200, [
      { id: 'g1', scopeType: 'folder', principalType: 'user', principalId: 'u2', role: 'content_manager' },
      { id: 'g0', scopeType: 'folder', principalType: 'user', principalId: 'u3', role: 'viewer', revokedAt: '2026-01-01T00:00:00Z' },
    ]),
    'POST /drive/nodes/folder/f1/permissions': answer(204, ''),
    'PATCH /drive/folders/f1/visibility': answer(403, { message: 'Insufficient permissions' }),
  });
});
afterEach(() => setActiveOrganisation(null));

function show(onVisibilityChange = vi.fn()) {
  render(<NodePermissionsDialog open onOpenChange={() => undefined} nodeType="folder" nodeId="f1" nodeName="Plans" organisationId="org-1"
    members={[{ userId: 'u2', name: 'Bea Stone' }]} visibility="shared" onVisibilityChange={onVisibilityChange} />);
  return onVisibilityChange;
}

describe('NodePermissionsDialog', () => {
  it('lists live grants only, role with a space, and sends a trimmed principal with a midnight-UTC expiry', async () => {
    show();
    expect(await screen.findByText('content manager', { selector: 'span' })).toBeTruthy();
    expect(screen.queryByText("u3")).toBeNull();
    expect(screen.getByText('Share “Plans”')).toBeTruthy();

    const user = userEvent.setup();
    await user.selectOptions(screen.getByLabelText('Principal type'), 'role');
    const grant = screen.getByRole('button', { name: 'Grant access' }) as HTMLButtonElement;
    expect(grant.disabled).toBe(true);
    await user.type(screen.getByLabelText('Principal'), '   ');
    expect(grant.disabled).toBe(true);
    await user.type(screen.getByLabelText('Principal'), 'Member  ');
    await user.type(screen.getByLabelText('Expires (optional)'), '2026-03-01');
    await user.click(grant);
    await waitFor(() => expect(routes.to('POST /drive/nodes/folder/f1/permissions')).toHaveLength(1));
    expect(routes.to('POST /drive/nodes/folder/f1/permissions')[0]!.body).toEqual({ scopeType: 'folder', principalType: 'role', principalId: 'Member', role: 'viewer', expiresAt: '2026-03-01T00:00:00.000Z' });
    await waitFor(() => expect((screen.getByLabelText('Principal') as HTMLInputElement).value).toBe(''));
  });

  it('shows a refused visibility change in its own error line and keeps the old value', async () => {
    const changed = show();
    const user = userEvent.setup();
    await user.selectOptions(screen.getByLabelText('Visibility:'), 'private');
    expect((await screen.findByRole('alert')).textContent).toContain("You don't have permission to do that.");
    expect(changed).not.toHaveBeenCalled();
  });
});

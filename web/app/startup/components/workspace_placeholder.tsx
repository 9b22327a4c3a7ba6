import { LogOut } from 'lucide-react';
import { Button } from '@zentrova-one/ui';
import type { Organisation, User } from '../../api/records';
import { getUserDisplayName } from '../../lib/display_names';
import { usePermissionContext } from '../../permissions';
import { signOutAndReload } from '../sign_out';
import { useSwitchOrganisation } from '../use_switch_organisation';

export const WORKSPACE_PLACEHOLDER_TEXT = {
  signedInAs: 'Signed in as',
  organisation: 'Organisation',
  role: 'Role',
  switchTo: 'Switch organisation',
  signOut: 'Sign out',
  note: 'The workspace opens here.',
};
const T = WORKSPACE_PLACEHOLDER_TEXT;

export interface WorkspacePlaceholderProps {
  me: User | undefined;
  organisation: Organisation | undefined;
  organisations: Organisation[];
}

/** Stands where the workspace frame will open: who is signed in, in which organisation, and sign-out. */
export function WorkspacePlaceholder({ me, organisation, organisations }: WorkspacePlaceholderProps) {
  const { user } = usePermissionContext();
  const switchOrganisation = useSwitchOrganisation();
  const others = organisations.filter((o) => o.id !== organisation?.id);
  return (
    <main data-testid="workspace" className="flex min-h-screen items-center justify-center bg-surface p-6">
      <div className="flex w-full max-w-lg flex-col gap-5 rounded-2xl border border-border bg-surface-elevated p-8 shadow-lg">
        <img src="/Zentrova-cube.png" alt="" className="size-10" />
        <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-sm">
          <dt className="text-text-secondary">{T.signedInAs}</dt>
          <dd data-testid="workspace-member" className="font-medium text-text">
            {getUserDisplayName(me, '…')}
          </dd>
          <dt className="text-text-secondary">{T.organisation}</dt>
          <dd data-testid="workspace-organisation" className="font-medium text-text">
            {organisation?.name ?? '…'}
          </dd>
          <dt className="text-text-secondary">{T.role}</dt>
          <dd data-testid="workspace-role" className="text-text">
            {user?.roleName ?? '…'}
          </dd>
        </dl>
        <p className="text-sm text-text-muted">{T.note}</p>
        {others.length > 0 && (
          <div className="flex flex-col gap-2">
            <span className="text-xs font-medium tracking-wide text-text-secondary uppercase">{T.switchTo}</span>
            <div className="flex flex-wrap gap-2">
              {others.map((o) => (
                <Button key={o.id} variant="secondary" size="sm" onClick={() => switchOrganisation(o.id)}>
                  {o.name}
                </Button>
              ))}
            </div>
          </div>
        )}
        <Button variant="secondary" className="self-start" data-testid="sign-out" onClick={() => void signOutAndReload()}>
          <LogOut aria-hidden />
          {T.signOut}
        </Button>
      </div>
    </main>
  );
}

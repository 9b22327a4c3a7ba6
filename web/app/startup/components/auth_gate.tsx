import { lazy, Suspense, useEffect, useState } from 'react';
import { humanizeError } from '../../api';
import { setActiveOrganisation } from '../../auth';
import { useAppStore } from '../../navigation';
import { useActiveOrganisation } from '../../query';
import { ForcedPasswordChangeSlot } from '../../signin';
import { chooseActiveOrganisation } from '../lib/choose_organisation';
import { authGateView } from '../lib/gate_decision';
import { useAccessTokenQuery, useGateMe, useGateOrganisations } from '../queries';
import { signOutAndReload } from '../sign_out';
import { useSwitchOrganisation } from '../use_switch_organisation';
import { preloadWorkspace } from '../load_frame';
import { GateButton, GateMessage, GateSpinner } from './gate_screens';
import { SessionRestore } from './session_restore';
import { Workspace } from './workspace';

export const AUTH_GATE_TEXT = {
  organisationsFailed: "Couldn't load your organisations",
  checkConnection: 'Check your connection and try again.',
  retry: 'Retry',
  signOut: 'Sign out',
};

// Only a member without an organisation sees the set-up: it is fetched when needed.
const OrganisationSetup = lazy(() => import('./organisation_setup').then((m) => ({ default: m.OrganisationSetup })));

export interface AuthGateProps {
  onAuthenticated(): void;
  onJoinAsGuest?: () => void;
}

/** Keeps the stored active organisation (token module and app store) in step with the chosen one. */
function useStoreChosenOrganisation(listLoaded: boolean, chosen: string | null, active: string | null) {
  const inStore = useAppStore((s) => s.organisationId);
  useEffect(() => {
    if (!listLoaded) return;
    if (chosen !== active) setActiveOrganisation(chosen);
    if (chosen !== inStore) useAppStore.getState().setOrganisation(chosen);
  }, [listLoaded, chosen, active, inStore]);
}

/** A valid session, then the member's organisations, then the workspace of the active one. */
export function AuthGate({ onAuthenticated, onJoinAsGuest }: AuthGateProps) {
  const token = useAccessTokenQuery();
  const hasToken = Boolean(token.data);
  const organisations = useGateOrganisations(hasToken);
  const me = useGateMe(hasToken);
  const active = useActiveOrganisation().id;
  const switchOrganisation = useSwitchOrganisation();
  const [setupRunning, setSetupRunning] = useState(false);

  // A session: the workspace is likely next, so its frame and the features' runtimes are fetched while the organisations load.
  useEffect(() => {
    if (hasToken) preloadWorkspace();
  }, [hasToken]);

  const list = organisations.data;
  const chosen = list ? chooseActiveOrganisation(list, active) : active;
  useStoreChosenOrganisation(Boolean(list), chosen, active);

  const view = authGateView({
    tokenLoading: token.isPending,
    hasToken,
    organisationsLoading: organisations.isPending,
    organisationsFailed: organisations.isError,
    organisationCount: list?.length ?? 0,
    setupRunning,
  });
  const passwordChange = me.data?.mustChangePassword ? <ForcedPasswordChangeSlot user={me.data} /> : null;

  switch (view) {
    case 'spinner':
      return <GateSpinner />;
    case 'session-restore':
      return <SessionRestore onAuthenticated={onAuthenticated} onJoinAsGuest={onJoinAsGuest} />;
    case 'organisations-error':
      return (
        <GateMessage
          testId="organisations-error"
          title={AUTH_GATE_TEXT.organisationsFailed}
          text={humanizeError(organisations.error, AUTH_GATE_TEXT.checkConnection)}
          actions={
            <>
              <GateButton label={AUTH_GATE_TEXT.retry} onClick={() => void organisations.refetch()} />
              <GateButton variant="secondary" label={AUTH_GATE_TEXT.signOut} onClick={() => void signOutAndReload()} />
            </>
          }
        />
      );
    case 'organisation-setup':
      return (
        <>
          <Suspense fallback={<GateSpinner />}>
            <OrganisationSetup
              me={me.data}
              onSetupStarted={() => setSetupRunning(true)}
              onSetupFinished={(id) => {
                switchOrganisation(id);
                setSetupRunning(false);
              }}
              onJoined={switchOrganisation}
            />
          </Suspense>
          {passwordChange}
        </>
      );
    case 'workspace':
      return (
        <>
          <Workspace key={chosen} organisationId={chosen} me={me.data} organisations={list ?? []} />
          {passwordChange}
        </>
      );
  }
}

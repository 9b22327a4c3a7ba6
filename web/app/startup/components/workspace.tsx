import { Component, Suspense, use, type ReactNode } from 'react';
import type { Organisation, User } from '../../api';
import { RealtimeProvider } from '../../realtime';
import { reloadPage } from '../page_reload';
import { featureRuntimes } from '../workspace_ready';
import { GateButton, GateMessage, GateSpinner } from './gate_screens';
import { PermissionContextLoader } from './permission_context_loader';

export const WORKSPACE_TEXT = {
  failed: "Couldn't load the workspace",
  checkConnection: 'Check your connection and try again.',
  retry: 'Retry',
};

export interface WorkspaceProps {
  organisationId: string | null;
  me: User | undefined;
  organisations: Organisation[];
}

/** Renders its children once the features' runtimes are registered (the connection reads their handlers when it is made). */
function AfterFeatureRuntimes({ children }: { children: ReactNode }) {
  use(featureRuntimes());
  return children;
}

/** A part of the workspace that could not be fetched: the message, and a reload to try again. */
class LoadFailure extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown) {
    console.error('The workspace could not be loaded:', error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const T = WORKSPACE_TEXT;
    return (
      <GateMessage testId="workspace-load-error" title={T.failed} text={T.checkConnection} actions={<GateButton label={T.retry} onClick={reloadPage} />} />
    );
  }
}

/** The organisation's realtime connection and workspace, made once the features' runtimes are in; keyed by the organisation. */
export function Workspace({ organisationId, me, organisations }: WorkspaceProps) {
  return (
    <LoadFailure>
      <Suspense fallback={<GateSpinner />}>
        <AfterFeatureRuntimes>
          <RealtimeProvider organisationId={organisationId}>
            <PermissionContextLoader organisationId={organisationId} me={me} organisations={organisations} />
          </RealtimeProvider>
        </AfterFeatureRuntimes>
      </Suspense>
    </LoadFailure>
  );
}

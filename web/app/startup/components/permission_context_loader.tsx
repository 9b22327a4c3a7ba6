import { lazy, Suspense } from 'react';
import { toPermissionUser } from '@zentrova-one/authorization';
import { humanizeError } from '../../api';
import type { Organisation, User } from '../../api';
import { PermissionProvider } from '../../permissions';
import { loadFrame } from '../load_frame';
import { useMeContextQuery } from '../queries';
import { GateButton, GateMessage, GateSpinner } from './gate_screens';

export const PERMISSION_LOADER_TEXT = {
  noOrganisation: 'No organisation selected',
  noOrganisationText: 'Select or create an organisation to continue.',
  failed: "Couldn't load your permissions",
  checkConnection: 'Check your connection and try again.',
  retry: 'Retry',
};
const T = PERMISSION_LOADER_TEXT;

// The frame is fetched apart from the first screen; the spinner stays until it is in.
const MainApp = lazy(() => loadFrame().then((frame) => ({ default: frame.MainApp })));

export interface PermissionContextLoaderProps {
  organisationId: string | null;
  me: User | undefined;
  organisations: Organisation[];
}

function Loader({ organisationId, me, organisations }: PermissionContextLoaderProps & { organisationId: string }) {
  const context = useMeContextQuery(organisationId);
  if (context.isPending) return <GateSpinner />;
  if (context.isError || !context.data) {
    return (
      <GateMessage
        testId="permissions-error"
        title={T.failed}
        text={humanizeError(context.error, T.checkConnection)}
        actions={<GateButton label={T.retry} onClick={() => void context.refetch()} />}
      />
    );
  }
  const organisation = organisations.find((o) => o.id === organisationId);
  return (
    <PermissionProvider user={toPermissionUser(context.data)}>
      <Suspense fallback={<GateSpinner />}>
        <MainApp me={me} organisation={organisation} organisations={organisations} />
      </Suspense>
    </PermissionProvider>
  );
}

/** Loads the member's context in the organisation and provides it to the workspace below. */
export function PermissionContextLoader(props: PermissionContextLoaderProps) {
  if (!props.organisationId) {
    return <GateMessage testId="no-organisation" title={T.noOrganisation} text={T.noOrganisationText} />;
  }
  return <Loader {...props} organisationId={props.organisationId} />;
}

import { Laptop } from 'lucide-react';
import { Button, toastError } from '@zentrova-one/ui';
import type { AuthSession } from '../../api';
import { useRevokeSession, useSessions } from '../../query';
import { sessionDeviceLabel } from '../lib/session_device_label';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { SectionFrame } from './section_frame';

const localDateTime = (value: string | null | undefined) => (value ? new Date(value).toLocaleString() : '—');
const localDate = (value: string | null | undefined) => (value ? new Date(value).toLocaleDateString() : '—');

function SessionList(props: {
  texts: { title: string; intro: string; loading: string; none: string };
  action: string;
  detail(session: AuthSession): string;
}) {
  const sessions = useSessions();
  const revoke = useRevokeSession();
  const list = sessions.data ?? [];
  return (
    <SectionFrame title={props.texts.title} intro={props.texts.intro}>
      {sessions.isLoading ? (
        <p className="text-sm text-text-muted">{props.texts.loading}</p>
      ) : list.length === 0 ? (
        <p className="text-sm text-text-muted">{props.texts.none}</p>
      ) : (
        <ul className="flex flex-col divide-y divide-border">
          {list.map((session) => {
            const label = sessionDeviceLabel(session);
            return (
              <li key={session.id} className="flex items-center gap-3 py-3 first:pt-0 last:pb-0">
                <Laptop aria-hidden className="size-5 shrink-0 text-text-secondary" />
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium text-text">{label}</p>
                  <p className="truncate text-xs text-text-secondary">{props.detail(session)}</p>
                </div>
                <Button
                  variant="secondary"
                  size="sm"
                  aria-label={`${props.action} ${label}`}
                  disabled={revoke.isPending && revoke.variables === session.id}
                  onClick={() => revoke.mutate(session.id, { onError: (e) => toastError(e) })}
                >
                  {props.action}
                </Button>
              </li>
            );
          })}
        </ul>
      )}
    </SectionFrame>
  );
}

export function DevicesSection() {
  const T = SETTINGS_TEXT.devices;
  return <SessionList texts={T} action={T.remove} detail={(s) => T.lastActive + localDateTime(s.lastUsedAt)} />;
}

export function SessionsSection() {
  const T = SETTINGS_TEXT.sessions;
  return <SessionList texts={T} action={T.revoke} detail={(s) => `${s.ipAddress || T.unknownLocation}${T.expires}${localDate(s.expiresAt)}`} />;
}

import { toastError } from '@zentrova-one/ui';
import { useNotificationPreference, useSetNotificationPreference } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { SectionFrame, Toggle } from './section_frame';

const T = SETTINGS_TEXT.notifications;
type Channel = (typeof T.switches)[number][0];

/** The member's choices for message notifications, stored for the server; each change sends only its field. */
export function NotificationsSection() {
  const preference = useNotificationPreference(T.eventType);
  const save = useSetNotificationPreference(T.eventType);
  const current = (preference.data ?? {}) as Partial<Record<Channel, boolean>>;
  return (
    <SectionFrame title={T.title}>
      {T.switches.map(([field, label]) => (
        <Toggle
          key={field}
          label={label}
          checked={current[field] === true}
          disabled={preference.isLoading || save.isPending}
          onChange={(next) => save.mutate({ [field]: next }, { onError: (e) => toastError(e, SETTINGS_TEXT.savePreferencesFailed) })}
        />
      ))}
    </SectionFrame>
  );
}

import { useState } from 'react';
import { Badge, Button } from '@zentrova-one/ui';
import { usePermissions } from '../../app/permissions';
import {
  useAttendanceCheckin,
  useAttendanceCheckout,
  useAttendancePresence,
  useEmployeeAttendance,
  useMyEmployee,
  type AttendanceRecord,
  type PresenceStatus,
} from '../../hr';
import { localDay } from '../lib/greeting';
import { DashCard, Quiet } from './dashboard_parts';
import { LinkButton } from './home_links';

export const CHECK_IN_TEXT = {
  title: 'Quick Check In',
  checkedIn: 'Checked in',
  checkedOut: 'Checked out',
  none: '—',
  checkIn: 'Check in',
  checkingIn: 'Checking in…',
  checkOut: 'Check out',
  checkingOut: 'Checking out…',
  done: 'Done for today',
  viewAll: 'View All',
  loading: 'Loading…',
  loadFailed: "Couldn't load today's attendance.",
  checkInFailed: "Couldn't check in — please try again.",
  checkOutFailed: "Couldn't check out — please try again.",
  presenceFailed: "Couldn't update your status — please try again.",
  noRecord: 'No employee record is linked to your account.',
} as const;

export const PRESENCE_OPTIONS: readonly { status: PresenceStatus; label: string }[] = [
  { status: 'lunch', label: 'Lunch' },
  { status: 'tea_break', label: 'Tea break' },
  { status: 'out_of_office', label: 'Out of office' },
];

const clock = (time: string | null | undefined) =>
  time ? new Date(time).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit' }) : CHECK_IN_TEXT.none;

export interface QuickCheckInViewProps {
  record: AttendanceRecord | null;
  state: 'loading' | 'failed' | 'no-record' | 'ready';
  mayCheckIn: boolean;
  mayCheckOut: boolean;
  busy: 'in' | 'out' | 'presence' | null;
  error: string | null;
  onCheckIn: () => void;
  onCheckOut: () => void;
  onPresence: (status: PresenceStatus | null) => void;
}

/** Today's punches and the buttons that change them. */
export function QuickCheckInView(p: QuickCheckInViewProps) {
  const checkedIn = Boolean(p.record?.checkInAt);
  const checkedOut = Boolean(p.record?.checkOutAt);
  const presence = p.record?.presenceStatus ?? null;
  const badge = presence ? PRESENCE_OPTIONS.find((o) => o.status === presence)?.label : p.record?.status?.replace(/_/g, ' ');
  return (
    <DashCard
      title={CHECK_IN_TEXT.title}
      testId="quick-check-in"
      actions={<LinkButton link={{ view: 'my-attendance' }}>{CHECK_IN_TEXT.viewAll}</LinkButton>}
    >
      {p.state === 'loading' ? <Quiet>{CHECK_IN_TEXT.loading}</Quiet> : null}
      {p.state === 'failed' ? <Quiet>{CHECK_IN_TEXT.loadFailed}</Quiet> : null}
      {p.state === 'no-record' ? <Quiet>{CHECK_IN_TEXT.noRecord}</Quiet> : null}
      {p.state === 'ready' ? (
        <>
          <div className="flex items-center gap-4 text-sm">
            <div>
              <div className="text-xs text-text-secondary">{CHECK_IN_TEXT.checkedIn}</div>
              <div className="font-semibold text-text tabular-nums" data-testid="checked-in-at">{clock(p.record?.checkInAt)}</div>
            </div>
            <div>
              <div className="text-xs text-text-secondary">{CHECK_IN_TEXT.checkedOut}</div>
              <div className="font-semibold text-text tabular-nums">{clock(p.record?.checkOutAt)}</div>
            </div>
            {badge ? <Badge variant={presence ? 'warning' : 'success'} className="ml-auto capitalize">{badge}</Badge> : null}
          </div>
          <div className="flex flex-wrap gap-2">
            {!checkedIn && p.mayCheckIn ? (
              <Button size="sm" disabled={p.busy !== null} onClick={p.onCheckIn}>
                {p.busy === 'in' ? CHECK_IN_TEXT.checkingIn : CHECK_IN_TEXT.checkIn}
              </Button>
            ) : null}
            {checkedIn && !checkedOut && p.mayCheckOut ? (
              <Button size="sm" variant="secondary" disabled={p.busy !== null} onClick={p.onCheckOut}>
                {p.busy === 'out' ? CHECK_IN_TEXT.checkingOut : CHECK_IN_TEXT.checkOut}
              </Button>
            ) : null}
            {checkedOut ? <Badge variant="secondary">{CHECK_IN_TEXT.done}</Badge> : null}
          </div>
          {checkedIn && !checkedOut ? (
            <div className="flex flex-wrap gap-1.5">
              {PRESENCE_OPTIONS.map((o) => (
                <Button
                  key={o.status}
                  size="sm"
                  variant={presence === o.status ? 'default' : 'ghost'}
                  aria-pressed={presence === o.status}
                  disabled={p.busy !== null}
                  onClick={() => p.onPresence(presence === o.status ? null : o.status)}
                >
                  {o.label}
                </Button>
              ))}
            </div>
          ) : null}
          {p.error ? <p role="alert" className="text-sm text-error">{p.error}</p> : null}
        </>
      ) : null}
    </DashCard>
  );
}

/** The Quick Check In card over the member's own employee record; not shown to members outside attendance. */
export function QuickCheckIn() {
  const { canAny } = usePermissions();
  return canAny(['hrms.attendance.view', 'hrms.attendance.checkin']) ? <QuickCheckInLive /> : null;
}

function QuickCheckInLive() {
  const { can } = usePermissions();
  const me = useMyEmployee();
  const today = localDay(new Date());
  const attendance = useEmployeeAttendance({ employeeId: me.data?.id, from: today, to: today });
  const checkin = useAttendanceCheckin();
  const checkout = useAttendanceCheckout();
  const presence = useAttendancePresence();
  const [error, setError] = useState<string | null>(null);
  const record = attendance.data?.find((r) => r.date.slice(0, 10) === today) ?? null;
  const state = me.isPending || (me.data && attendance.isPending) ? 'loading' : me.isError || attendance.isError ? 'failed' : me.data === null ? 'no-record' : 'ready';
  const run = (mutate: (o: { onError: () => void }) => void, message: string) => {
    setError(null);
    mutate({ onError: () => setError(message) });
  };
  return (
    <QuickCheckInView
      record={record}
      state={state}
      mayCheckIn={can('hrms.attendance.checkin')}
      mayCheckOut={can('hrms.attendance.checkout')}
      busy={checkin.isPending ? 'in' : checkout.isPending ? 'out' : presence.isPending ? 'presence' : null}
      error={error}
      onCheckIn={() => run((o) => checkin.mutate(undefined, o), CHECK_IN_TEXT.checkInFailed)}
      onCheckOut={() => run((o) => checkout.mutate(undefined, o), CHECK_IN_TEXT.checkOutFailed)}
      onPresence={(status) => run((o) => presence.mutate(status, o), CHECK_IN_TEXT.presenceFailed)}
    />
  );
}

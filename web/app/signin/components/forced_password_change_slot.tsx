import { lazy, Suspense } from 'react';
import type { User } from '../../api';

const ForcedPasswordChange = lazy(() => import('./forced_password_change').then((m) => ({ default: m.ForcedPasswordChange })));

/** The forced password change over the workspace, its dialog fetched only for a member who must change the password. */
export function ForcedPasswordChangeSlot({ user }: { user: User }) {
  return (
    <Suspense fallback={null}>
      <ForcedPasswordChange user={user} />
    </Suspense>
  );
}

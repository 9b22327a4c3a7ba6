// The settings section "account" as HR hosts it: the member's own account page, loaded on first use.
import { Suspense, lazy } from 'react';
import { ListSkeleton } from '@zentrova-one/ui';

const MyProfilePage = lazy(() => import('./my_profile_page').then((m) => ({ default: m.MyProfilePage })));

export function MyAccountSection() {
  return (
    <div className="mx-auto w-full max-w-5xl p-6">
      <Suspense fallback={<ListSkeleton rows={4} />}>
        <MyProfilePage />
      </Suspense>
    </div>
  );
}

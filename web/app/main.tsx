import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { Toaster } from '@zentrova-one/ui';
import { queryClient } from './query/query_client';
import { installTimeZoneFormatting } from './lib/time_zone';
import { AppRoot } from './startup';
import { wireUiKit } from './ui_wiring';
import { prepareFeatures } from './features';
import { isDesktopShell } from './platform';

installTimeZoneFormatting();
// Inside the shell, whose web view has no WebRTC, calls run on the native layer through a stand-in
// RTCPeerConnection; it is fetched beside the first screen, long before a call can start.
if (isDesktopShell() && typeof globalThis.RTCPeerConnection !== 'function') {
  void import('./platform/native_rtc').then(({ installNativeRtc }) => installNativeRtc());
}
wireUiKit();
// The features' definitions register now; their runtimes load when the workspace asks for them.
prepareFeatures();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <AppRoot />
      <Toaster />
    </QueryClientProvider>
  </StrictMode>,
);

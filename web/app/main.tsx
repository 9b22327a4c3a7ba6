import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { Toaster } from '@zentrova-one/ui';
import { queryClient } from './query/query_client';
import { installTimeZoneFormatting } from './lib/time_zone';
import { AppRoot } from './startup';
import { wireUiKit } from './ui_wiring';
import { startFeatures } from './features';
import { installNativeRtc } from './platform/native_rtc';

installTimeZoneFormatting();
installNativeRtc();
wireUiKit();
await startFeatures();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <AppRoot />
      <Toaster />
    </QueryClientProvider>
  </StrictMode>,
);

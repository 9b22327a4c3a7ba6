import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { Placeholder } from './placeholder';
import { queryClient } from './query/query_client';
import { installTimeZoneFormatting } from './lib/time_zone';
import { wireUiKit } from './ui_wiring';
import { Toaster } from '@zentrova-one/ui';

installTimeZoneFormatting();
wireUiKit();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <Placeholder />
      <Toaster />
    </QueryClientProvider>
  </StrictMode>,
);

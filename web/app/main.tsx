import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { Placeholder } from './placeholder';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Placeholder />
  </StrictMode>,
);
